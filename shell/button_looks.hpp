#pragma once

#include "engine/behaviour.hpp"
#include "engine/handle.hpp"
#include "engine/math.hpp"
#include "engine/ui.hpp"

namespace shell {

// A button that reads at a glance whether it can be used: greyed and faded while it is not
// interactable, in its own colours once it is. (Its pressed look is the game's answer to every
// press, shell/press_answer.hpp.)
class ButtonLooks final : public engine::Behaviour {
public:
  engine::Handle<engine::Button> button;
  engine::Color disabledColor{0.6f, 0.6f, 0.65f, 0.55f};
  engine::Color enabledColor = engine::Color::white();

protected:
  void onUpdate() override;

private:
  bool shown_ = false;
  bool shownInteractable_ = false;
};

}  // namespace shell
