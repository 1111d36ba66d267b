#pragma once

#include "engine/behaviour.hpp"

namespace motion {

// Spins its object clockwise (as the 2D camera sees it) about its own z axis: a full turn every
// six seconds.
class Rotation final : public engine::Behaviour {
public:
  static constexpr float kDegreesPerSecond = -60.0f;

protected:
  void onUpdate() override;
};

}  // namespace motion
