#pragma once

#include "engine/behaviour.hpp"
#include "engine/math.hpp"

namespace motion {

// Scrolls a background toward smaller x without end: it runs from startPosition.x + offset down
// to startPosition.x at moveSpeed units a second, then jumps back. Its phase follows the game
// clock, so backgrounds keep their rhythm from scene to scene.
class MoveBackground final : public engine::Behaviour {
public:
  float moveSpeed = 1.0f;  // world units per second
  float offset = 0.0f;     // length of one scroll cycle in world units; must be positive
  engine::Vec2 startPosition;
  float newXposition = 0.0f;  // the current displacement from startPosition.x

protected:
  void onStart() override;
  void onUpdate() override;
};

}  // namespace motion
