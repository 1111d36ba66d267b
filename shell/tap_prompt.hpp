#pragma once

#include <vector>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/math.hpp"

namespace shell {

// A pointing hand that shows a child who does not read what to tap first, and then next. The
// steps are groups of interface targets in order of preference: the hand points at the first
// step that has a target ready (active and, for a button, interactable) and that the child has
// not pressed yet, taking the group's ready targets in turn. It shows only after a short quiet
// spell and goes the moment anything is pressed. It plays no sound: the scenes' voice prompts
// keep their own timing.
class TapPrompt final : public engine::Behaviour {
public:
  struct Step {
    std::vector<engine::Handle<engine::GameObject>> targets;
  };

  engine::Handle<engine::GameObject> hand;  // a picture straight under the scene's canvas
  std::vector<Step> steps;
  float delay = 1.0f;         // seconds of game time after the start or a press
  float perTarget = 1.2f;     // seconds on each target of a group
  float bobSeconds = 0.8f;    // one tap of the hand toward the target and back
  float bobDistance = 28.0f;  // canvas pixels
  engine::Vec2 fingertip{50.0f, -95.0f};  // where the hand stands from the point it shows

protected:
  void onCreate() override;
  void onUpdate() override;

private:
  void notePresses();
  [[nodiscard]] static bool ready(const engine::GameObject* target);
  [[nodiscard]] const engine::GameObject* shownTarget() const;
  void pointAt(engine::GameObject& handObject, const engine::GameObject& target) const;

  std::vector<bool> pressed_;  // one per step
  double quietSince_ = 0.0;
};

}  // namespace shell
