#include "engine/ui.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/guarded.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"

namespace engine {
namespace {

float ratio(float part, float whole) { return whole == 0.0f ? 0.0f : part / whole; }

// Where `element` stands in the canvas on `canvasObject` (or, without a canvas, around the world
// origin): its centre on the logical screen and its scale in canvas pixels, signs kept.
struct Placement {
  Vec2 centre;
  Vec2 scale;
};

Placement placementOn(const GameObject* canvasObject, const GameObject& element) {
  const Vec3 worldCentre = element.transform().position();
  Vec3 local = worldCentre;
  Vec3 scale = element.transform().lossyScale();
  if (canvasObject) {
    local = canvasObject->transform().toLocal(worldCentre);
    const Vec3 canvasScale = canvasObject->transform().lossyScale();
    scale = {ratio(scale.x, canvasScale.x), ratio(scale.y, canvasScale.y), 1.0f};
  }
  return {Canvas::kReferenceResolution * 0.5f + local.xy(), scale.xy()};
}

// The rectangle of a graphic of `size` centred on `element`.
Rect rectOn(const GameObject* canvasObject, const GameObject& element, Vec2 size) {
  const Placement placement = placementOn(canvasObject, element);
  const float width = std::abs(size.x * placement.scale.x);
  const float height = std::abs(size.y * placement.scale.y);
  return {placement.centre.x - width * 0.5f, placement.centre.y - height * 0.5f, width, height};
}

// A sprite on the interface: its pixel size at the element's scale, its pivot on the element's
// place. A mirrored picture turns about its pivot, so the pivot mirrors with it, as in the world.
UiDrawItem spriteItemOn(const GameObject& canvasObject, const SpriteRenderer& renderer, int canvasSortingOrder) {
  const Sprite& sprite = *renderer.sprite;
  const Placement placement = placementOn(&canvasObject, renderer.gameObject());
  const bool flipX = renderer.flipX != (placement.scale.x < 0.0f);
  const bool flipY = placement.scale.y < 0.0f;
  const float width = std::abs(sprite.pixelSize.x * placement.scale.x);
  const float height = std::abs(sprite.pixelSize.y * placement.scale.y);
  const float pivotX = flipX ? 1.0f - sprite.pivot.x : sprite.pivot.x;
  const float pivotY = flipY ? 1.0f - sprite.pivot.y : sprite.pivot.y;
  return {.sprite = &renderer,
          .screenRect = {placement.centre.x - pivotX * width, placement.centre.y - pivotY * height, width, height},
          .canvasSortingOrder = canvasSortingOrder,
          .flipX = flipX,
          .flipY = flipY};
}

// Visits the objects of one canvas in drawing order, skipping inactive branches, branches being
// destroyed and nested canvases (each of those is visited as a canvas of its own).
template <class Visit>
void forEachInCanvas(GameObject& object, const GameObject& canvasObject, Visit& visit) {
  if (!object.activeSelf() || object.pendingDestroy()) return;
  if (&object != &canvasObject && object.getBehaviour<Canvas>()) return;
  visit(object);
  for (GameObject* child : object.children()) forEachInCanvas(*child, canvasObject, visit);
}

// A canvas inside a switched-off canvas is hidden with it, however deep it lies.
bool insideSwitchedOffCanvas(const GameObject& canvasObject) {
  for (const GameObject* above = canvasObject.parent(); above; above = above->parent()) {
    const Canvas* canvas = above->getBehaviour<Canvas>();
    if (canvas && !canvas->enabled()) return true;
  }
  return false;
}

// Calls visit(canvas object, canvas) for every shown canvas (active, enabled, inside no
// switched-off canvas), in creation order. The draw list and the hit test both walk this, so
// what is not drawn cannot be clicked. An object's first canvas is the one that counts.
template <class Visit>
void forEachCanvas(const World& world, Visit&& visit) {
  for (Canvas* canvas : world.canvases()) {
    GameObject& object = canvas->gameObject();
    if (object.pendingDestroy() || object.getBehaviour<Canvas>() != canvas) continue;
    if (canvas->isActiveAndEnabled() && !insideSwitchedOffCanvas(object)) visit(object, *canvas);
  }
}

// True when a raycast-target image on `object` holds the screen point.
bool catchesPointer(const GameObject& canvasObject, const GameObject& object, Vec2 screenPixels) {
  for (const auto& behaviour : object.behaviours()) {
    const Image* image = behaviourAs<Image>(behaviour.get());
    if (image && image->raycastTarget && image->isActiveAndEnabled() &&
        rectOn(&canvasObject, object, image->size).contains(screenPixels)) {
      return true;
    }
  }
  return false;
}

// The last object of the canvas, in drawing order, that catches the pointer: the hierarchy is
// walked backwards (later children first, each child before its parent), so the first catch is
// the topmost and nothing under it is measured.
GameObject* topmostCatchIn(GameObject& object, const GameObject& canvasObject, Vec2 screenPixels) {
  if (!object.activeSelf() || object.pendingDestroy()) return nullptr;
  if (&object != &canvasObject && object.getBehaviour<Canvas>()) return nullptr;
  const auto& children = object.children();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if (GameObject* hit = topmostCatchIn(**child, canvasObject, screenPixels)) return hit;
  }
  return catchesPointer(canvasObject, object, screenPixels) ? &object : nullptr;
}

}  // namespace

// ---- Graphics ----

Canvas* canvasOf(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (Canvas* found = o->getBehaviour<Canvas>()) return found;
  }
  return nullptr;
}

Rect uiScreenRect(const GameObject& object, Vec2 size) {
  const Canvas* own = canvasOf(object);
  return rectOn(own ? &own->gameObject() : nullptr, object, size);
}

void collectUiDrawList(const World& world, std::vector<UiDrawItem>& out) {
  out.clear();
  forEachCanvas(world, [&out](GameObject& canvasObject, const Canvas& canvas) {
    // This canvas's items go after every item of a canvas of the same or a lower order.
    auto place = std::upper_bound(out.begin(), out.end(), canvas.sortingOrder,
                                  [](int order, const UiDrawItem& item) { return order < item.canvasSortingOrder; });
    auto add = [&](const GameObject& object) {
      auto insert = [&](const UiDrawItem& item) {
        place = out.insert(place, item);
        ++place;
      };
      auto rect = [&](Vec2 size) { return rectOn(&canvasObject, object, size); };
      for (const auto& behaviour : object.behaviours()) {
        if (!behaviour->isActiveAndEnabled()) continue;
        if (const auto* image = behaviourAs<Image>(behaviour.get())) {
          insert({.image = image, .screenRect = rect(image->size), .canvasSortingOrder = canvas.sortingOrder});
        } else if (const auto* text = behaviourAs<Text>(behaviour.get())) {
          insert({.text = text, .screenRect = rect(text->size), .canvasSortingOrder = canvas.sortingOrder});
        } else if (const auto* renderer = behaviourAs<SpriteRenderer>(behaviour.get())) {
          if (renderer->sprite) insert(spriteItemOn(canvasObject, *renderer, canvas.sortingOrder));
        }
      }
    };
    forEachInCanvas(canvasObject, canvasObject, add);
  });
}

GameObject* uiHitTest(const World& world, Vec2 screenPixels) {
  GameObject* top = nullptr;
  int topOrder = 0;
  // A later canvas of the same order lies over an earlier one.
  forEachCanvas(world, [&](GameObject& canvasObject, const Canvas& canvas) {
    if (top && canvas.sortingOrder < topOrder) return;
    GameObject* hit = topmostCatchIn(canvasObject, canvasObject, screenPixels);
    if (!hit) return;
    top = hit;
    topOrder = canvas.sortingOrder;
  });
  return top;
}

// ---- Controls ----

void Button::click() {
  if (!interactable || !isActiveAndEnabled()) return;
  runGuarded("button click", [this] { onClick.raise(); });
}

void ScrollBar::setValueWithoutNotify(float value) {
  if (std::isnan(value)) {
    debugLog("a scroll bar was given a value that is not a number; keeping " + std::to_string(value_));
    return;
  }
  value_ = std::clamp(value, 0.0f, 1.0f);
}

void ScrollBar::setValue(float value) {
  const float before = value_;
  setValueWithoutNotify(value);
  if (value_ == before) return;
  runGuarded("scroll bar listener", [this] { onValueChanged.raise(value_); });
}

void ScrollView::scrollBy(float pixels) {
  ScrollBar* scrolled = bar.get();
  if (!scrolled || travel <= 0.0f || std::isnan(pixels)) return;
  scrolled->setValue(scrolled->value() - pixels / travel);
}

float ScrollView::pageHeight() const {
  const Image* window = gameObject().getBehaviour<Image>();
  return window ? window->screenRect().height : step;
}

void ScrollBar::dragTo(Vec2 screenPixels) {
  const Image* track = gameObject().getBehaviour<Image>();
  if (!track) return;
  const Rect rect = track->screenRect();
  const float share = direction == Direction::BottomToTop ? ratio(screenPixels.y - rect.y, rect.height)
                                                          : ratio(screenPixels.x - rect.x, rect.width);
  setValue(share);
}

}  // namespace engine
