#include "shell/press_answer.hpp"

#include "engine/input.hpp"
#include "engine/world.hpp"

namespace shell {

void PressAnswer::onUpdate() {
  const engine::Input& input = world().input();
  engine::Button* button = input.pressedButton();
  if (button && !button->interactable) button = nullptr;
  if (button != held_.get()) letGo();
  if (!input.pointerPressedThisFrame() || !input.emptyPresses().empty()) return;
  if (engine::AudioSource* sound = tick.get()) sound->play();
  if (!button || held_.get()) return;
  held_ = engine::Handle<engine::Button>(button->handle().id());
  heldScale_ = button->transform().localScale();
  button->transform().setLocalScale({heldScale_.x * swell, heldScale_.y * swell, heldScale_.z});
  if (engine::Image* image = button->gameObject().getBehaviour<engine::Image>()) {
    heldColor_ = image->color;
    image->color = {heldColor_.r * pressedTint.r, heldColor_.g * pressedTint.g, heldColor_.b * pressedTint.b,
                    heldColor_.a * pressedTint.a};
  }
}

void PressAnswer::letGo() {
  if (engine::Button* button = held_.get()) {
    button->transform().setLocalScale(heldScale_);
    if (engine::Image* image = button->gameObject().getBehaviour<engine::Image>()) image->color = heldColor_;
  }
  held_.reset();
}

}  // namespace shell
