/*
 * Turns a script's target into a screen point and the object there. A point is kept as given and
 * looked up for what lies under it; a name or path is compared with the world's live objects and
 * must fit exactly one, whose screen point is then worked out. The world keeps ownership of the
 * objects, so the pointers handed out last only as long as they do.
 */
#include "app/targets.hpp"

#include <variant>

#include "engine/camera.hpp"
#include "engine/collider.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"

namespace app {
namespace {

bool isLive(const engine::GameObject& object) { return object.activeInHierarchy() && !object.pendingDestroy(); }

// Walks the names from last to first while climbing the parents. For A/B the object must be B and
// its parent A; whatever is above A is not checked, so Root/A/B matches too. Running out of
// parents first is no match.
bool matchesPath(const engine::GameObject& object, const std::vector<std::string>& names) {
  const engine::GameObject* at = &object;
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    if (!at || at->name() != *name) return false;
    at = at->parent();
  }
  return true;
}

engine::Vec2 centreOf(engine::Rect rect) { return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f}; }

// Without a main camera the answer is the middle of the screen.
engine::Vec2 throughCamera(const engine::World& world, engine::Vec3 point) {
  const engine::Camera* camera = engine::Camera::main(world);
  return camera ? camera->worldToScreen(point) : engine::kScreenSize * 0.5f;
}

engine::Vec2 colliderCentre(const engine::Collider2D& collider) {
  const engine::Vec2 offset = std::visit([](const auto& shape) { return shape.offset; }, collider.shape);
  // The offset is in the object's own space, so its transform has to carry it into the world.
  return collider.transform().toWorld({offset.x, offset.y, 0.0f}).xy();
}

// The interface is tested first and in screen coordinates; without a main camera it is all that
// can be found.
engine::GameObject* objectAt(const engine::World& world, engine::Vec2 point) {
  if (engine::GameObject* ui = engine::uiHitTest(world, point)) return ui;
  const engine::Camera* camera = engine::Camera::main(world);
  if (!camera) return nullptr;
  engine::Collider2D* collider = engine::Physics2D::overlapPoint(world, camera->screenToWorld(point).xy());
  return collider ? &collider->gameObject() : nullptr;
}

}  // namespace

void matchingObjects(const engine::World& world, const Target& target, std::vector<engine::GameObject*>& out) {
  out.clear();
  for (const auto& object : world.objects()) {
    if (isLive(*object) && matchesPath(*object, target.names)) out.push_back(object.get());
  }
}

// The first case that fits wins: an object with both an image and a text is touched at the image's
// middle.
engine::Vec2 screenPointOf(const engine::World& world, const engine::GameObject& object) {
  if (const auto* image = object.getBehaviour<engine::Image>()) return centreOf(image->screenRect());
  if (const auto* text = object.getBehaviour<engine::Text>()) return centreOf(text->screenRect());
  if (engine::canvasOf(object)) return centreOf(engine::uiScreenRect(object, {}));
  if (const auto* collider = object.getBehaviour<engine::Collider2D>()) {
    const engine::Vec2 centre = colliderCentre(*collider);
    return throughCamera(world, {centre.x, centre.y, 0.0f});
  }
  return throughCamera(world, object.transform().position());
}

Resolution resolveTarget(const engine::World& world, const Target& target) {
  Resolution resolution;
  if (target.kind == Target::Kind::Point) {
    // Counts as found even when the object is null, so callers must check it.
    resolution.found = Resolved{objectAt(world, target.point), target.point};
    return resolution;
  }
  std::vector<engine::GameObject*> matches;
  matchingObjects(world, target, matches);
  if (matches.empty()) {
    resolution.problem = "no active object is " + target.text;
  } else if (matches.size() > 1) {
    resolution.problem = std::to_string(matches.size()) + " active objects are " + target.text +
                         "; name it by a path of its parents (A/B/" + target.names.back() + ")";
  } else {
    resolution.found = Resolved{matches.front(), screenPointOf(world, *matches.front())};
  }
  return resolution;
}

}  // namespace app
