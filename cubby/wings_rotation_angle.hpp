#pragma once

#include "engine/behaviour.hpp"
#include "engine/math.hpp"

namespace cubby {

// Places the presenter's wing object once, when it is created. Every character's wings go where
// Kiv's do; the other characters' values are kept for the scene author but not used.
class WingsRotationAngle final : public engine::Behaviour {
public:
  engine::Vec2 KivPosition;
  engine::Vec2 DLPosition;
  engine::Vec2 MipaPosition;
  engine::Vec2 TobuPosition;
  engine::Vec2 KivScale;
  engine::Vec2 DLScale;
  engine::Vec2 MipaScale;
  engine::Vec2 TobuScale;

protected:
  void onCreate() override;
};

}  // namespace cubby
