#include "engine/sprite.hpp"

#include <algorithm>

#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"

namespace engine {
namespace {

constexpr float kDefaultPixelsPerUnit = 100.0f;

// Adds the object's visible renderers and then those below it, each placed after every renderer
// of the same or a lower sorting order already listed: the list stays sorted, equal orders in
// hierarchy order, and it is built in the caller's storage.
void addInDrawOrder(const GameObject& object, std::vector<const SpriteRenderer*>& out) {
  if (!object.activeSelf() || object.pendingDestroy()) return;
  // Everything under a canvas, on or off, is drawn (or hidden) with that canvas's interface.
  if (object.getBehaviour<Canvas>()) return;
  for (const auto& behaviour : object.behaviours()) {
    const auto* renderer = behaviourAs<SpriteRenderer>(behaviour.get());
    if (!renderer || !renderer->sprite || !renderer->isActiveAndEnabled()) continue;
    const auto place = std::upper_bound(out.begin(), out.end(), renderer->sortingOrder,
                                        [](int order, const SpriteRenderer* listed) { return order < listed->sortingOrder; });
    out.insert(place, renderer);
  }
  for (const GameObject* child : object.children()) addInDrawOrder(*child, out);
}

}  // namespace

SpriteRef makeSprite(std::string name, std::string picture, Vec2 pixelSize, float pixelsPerUnit, Vec2 pivot) {
  if (!(pixelsPerUnit > 0.0f)) {
    debugLog("sprite " + name + " has no positive pixels per unit; using 100");
    pixelsPerUnit = kDefaultPixelsPerUnit;
  }
  return std::make_shared<const Sprite>(Sprite{std::move(name), std::move(picture), pixelSize, pixelsPerUnit, pivot});
}

void collectSpriteDrawList(const World& world, std::vector<const SpriteRenderer*>& out) {
  out.clear();
  for (const auto& object : world.objects()) {
    if (!object->parent()) addInDrawOrder(*object, out);
  }
}

}  // namespace engine
