#pragma once

#include <cstdint>
#include <vector>

#include "engine/animator.hpp"
#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"

namespace motion {

// Makes the character hover while it rides or wears a floating outfit: it moves up and down
// through the heights of its hover points in turn, and its shadow plays the outfit's floating
// state. With any other outfit it stays where it is and its shadow animator is off.
class MoveUpDown final : public engine::Behaviour {
public:
  float moveSpeed = 0.0f;  // world units per second
  engine::Handle<engine::GameObject> currentPoint;
  std::vector<engine::Handle<engine::GameObject>> points;  // only their heights matter
  std::int32_t pointSelection = 0;  // index of currentPoint; its value at start picks the first point
  engine::Handle<engine::Animator> Shadow;
  bool WhichCharacterNeedstoMove = false;  // the last answer of the floating test

protected:
  void onStart() override;
  void onUpdate() override;

private:
  // Plays the outfit's shadow state when the outfit floats.
  [[nodiscard]] bool floatingTest();
  void hover();
  void nextPoint();
};

}  // namespace motion
