#pragma once

#include <variant>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"

namespace engine {

class World;

// A box, in the object's local units: `size` across, centred `offset` from the object's origin.
struct BoxShape {
  Vec2 size{1.0f, 1.0f};
  Vec2 offset{};
};

// A circle, in the object's local units, centred `offset` from the object's origin.
struct CircleShape {
  float radius = 0.5f;
  Vec2 offset{};
};

// A 2D area that catches presses, laid on the x-y plane at its object's world position. The
// object's lossy scale stretches the shape (a circle by the larger of |x| and |y| scale, so it
// stays round) and its turn about z turns a box; turns about other axes are ignored, as a 2D
// game never tilts a collider. Edges belong to the shape.
class Collider2D final : public Behaviour {
public:
  Collider2D() = default;
  explicit Collider2D(BoxShape box) : shape(box) {}
  explicit Collider2D(CircleShape circle) : shape(circle) {}

  std::variant<BoxShape, CircleShape> shape;

  // True when the world point lies inside the shape (whatever the collider's on/off state).
  [[nodiscard]] bool overlapPoint(Vec2 world) const;
};

struct Physics2D {
  // The topmost collider at the world point among enabled colliders of active objects that are
  // not being destroyed; nullptr when none is there. Topmost is decided, in turn, by:
  //   1. the highest sorting order of the first sprite renderer on the collider's object (an
  //      object without a renderer counts as order 0, the default);
  //   2. the smallest world z (nearest to the camera, which looks down +z);
  //   3. the latest created object (and on one object the latest attached collider).
  [[nodiscard]] static Collider2D* overlapPoint(const World& world, Vec2 worldPoint);
};

}  // namespace engine
