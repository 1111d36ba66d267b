#include "home/activate_buttons.hpp"

#include "engine/game_object.hpp"

namespace home {
namespace {

// The slide-in has arrived once the object is strictly right of this world x.
constexpr float kArrivedX = -3.05f;

}  // namespace

void ActivateButtons::onUpdate() {
  if (firstTime) return;
  if (!(transform().position().x > kArrivedX)) return;
  firstTime = true;
  for (const auto& category : homeCategories) {
    if (engine::Button* button = category.require("ActivateButtons.homeCategories")) button->interactable = true;
  }
}

}  // namespace home
