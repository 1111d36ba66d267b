#include "shell/button_looks.hpp"

namespace shell {

// The colour changes only when the button's state does, so that a press's own look is not
// undone while the finger is down.
void ButtonLooks::onUpdate() {
  engine::Button* target = button.get();
  if (!target) return;
  if (shown_ && shownInteractable_ == target->interactable) return;
  engine::Image* image = target->gameObject().getBehaviour<engine::Image>();
  if (!image) return;
  image->color = target->interactable ? enabledColor : disabledColor;
  shown_ = true;
  shownInteractable_ = target->interactable;
}

}  // namespace shell
