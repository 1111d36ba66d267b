#include "engine/collider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/game_object.hpp"
#include "engine/sprite.hpp"
#include "engine/world.hpp"

namespace engine {
namespace {

struct Placement {
  Vec2 origin;
  Vec2 scale;
  float cosTurn;
  float sinTurn;

  // A vector of the object's local x-y plane, scaled and turned into world space.
  [[nodiscard]] Vec2 toWorldVector(Vec2 local) const {
    const Vec2 scaled{local.x * scale.x, local.y * scale.y};
    return {scaled.x * cosTurn - scaled.y * sinTurn, scaled.x * sinTurn + scaled.y * cosTurn};
  }
  // A world vector turned back into the object's axes (still in world units).
  [[nodiscard]] Vec2 unturn(Vec2 world) const {
    return {world.x * cosTurn + world.y * sinTurn, -world.x * sinTurn + world.y * cosTurn};
  }
};

Placement placementOf(const Transform& transform) {
  const Vec3 position = transform.position();
  const Vec3 scale = transform.lossyScale();
  const float turn = degreesToRadians(transform.zAngle());
  // An unturned collider, the usual one, needs no trigonometry: cos 0 is 1 and sin ±0 is ±0.
  if (turn == 0.0f) return {position.xy(), scale.xy(), 1.0f, turn};
  return {position.xy(), scale.xy(), std::cos(turn), std::sin(turn)};
}

bool boxContains(const BoxShape& box, const Placement& at, Vec2 point) {
  const Vec2 centre = at.origin + at.toWorldVector(box.offset);
  const Vec2 along = at.unturn(point - centre);
  const float halfWidth = std::abs(box.size.x * at.scale.x) * 0.5f;
  const float halfHeight = std::abs(box.size.y * at.scale.y) * 0.5f;
  return std::abs(along.x) <= halfWidth && std::abs(along.y) <= halfHeight;
}

bool circleContains(const CircleShape& circle, const Placement& at, Vec2 point) {
  const Vec2 centre = at.origin + at.toWorldVector(circle.offset);
  const float radius = std::abs(circle.radius) * std::max(std::abs(at.scale.x), std::abs(at.scale.y));
  const Vec2 d = point - centre;
  return d.x * d.x + d.y * d.y <= radius * radius;
}

int sortingOrderOf(const GameObject& object) {
  const auto* renderer = object.getBehaviour<SpriteRenderer>();
  return renderer ? renderer->sortingOrder : 0;
}

}  // namespace

bool Collider2D::overlapPoint(Vec2 world) const {
  const Placement at = placementOf(transform());
  if (const auto* box = std::get_if<BoxShape>(&shape)) return boxContains(*box, at, world);
  return circleContains(std::get<CircleShape>(shape), at, world);
}

Collider2D* Physics2D::overlapPoint(const World& world, Vec2 worldPoint) {
  Collider2D* best = nullptr;
  int bestOrder = 0;
  float bestZ = 0.0f;
  // The world lists colliders in object creation order, so on a full tie the later one replaces.
  for (Collider2D* collider : world.colliders()) {
    const GameObject& object = collider->gameObject();
    if (object.pendingDestroy() || !collider->isActiveAndEnabled() || !collider->overlapPoint(worldPoint)) continue;
    const int order = sortingOrderOf(object);
    const float z = object.transform().position().z;
    if (best && (order < bestOrder || (order == bestOrder && z > bestZ))) continue;
    best = collider;
    bestOrder = order;
    bestZ = z;
  }
  return best;
}

}  // namespace engine
