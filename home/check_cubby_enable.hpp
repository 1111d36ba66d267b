#pragma once

#include "engine/behaviour.hpp"

namespace home {

// Keeps its object's sound quiet while the cubby canvas is open over the scene: whenever the
// sound is playing and the canvas is up, it is stopped in that frame.
class CheckCubbyEnable final : public engine::Behaviour {
protected:
  void onUpdate() override;

private:
  bool reportedNoSource_ = false;
};

}  // namespace home
