#include "home/button_clicks.hpp"

#include "engine/progress_store.hpp"
#include "engine/world.hpp"
#include "model/constants.hpp"
#include "model/store_keys.hpp"

namespace home {

// Like the episode items, the target reacts on the press. Once destroyed it catches no further
// press, so it acts once.
void ButtonClicks::onPress() {
  world().destroy(gameObject());
  if (engine::GameObject* hidden = DL.require("ButtonClicks.DL")) hidden->setActive(false);
  // Only the cake's flag: its counter and the shuffle request are left to the cake's own tap.
  store().setString(model::Constants::C_CLICKS, model::values::YES);
}

}  // namespace home
