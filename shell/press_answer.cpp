#include "shell/press_answer.hpp"

#include "engine/game_object.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"

namespace shell {
namespace {

// A thing with a sound of its own answers for itself: a button with an audio source plays it at
// its click, and a world object (an item, a puzzle strip, a star) has played its own in its
// press, earlier in this frame. The tick is for everything else, a strip switched off while it
// glides to its start included, so that no press is heard twice and none goes unheard.
bool answersForItself(const engine::Input& input, const engine::Button* button) {
  if (button) return button->gameObject().getBehaviour<engine::AudioSource>() != nullptr;
  const engine::GameObject* object = input.pressedObject();
  const engine::AudioSource* own = object ? object->getBehaviour<engine::AudioSource>() : nullptr;
  return own && own->isPlaying();
}

}  // namespace

void PressAnswer::onUpdate() {
  const engine::Input& input = world().input();
  engine::Button* button = input.pressedButton();
  if (button && !button->interactable) button = nullptr;
  if (button != held_.get()) letGo();
  if (!input.pointerPressedThisFrame() || !input.emptyPresses().empty()) return;
  engine::AudioSource* sound = tick.get();
  if (sound && !answersForItself(input, button)) sound->play();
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
