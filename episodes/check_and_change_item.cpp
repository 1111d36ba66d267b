/*
 * Switches each item's marker on or off every frame by comparing the stored value under its key
 * with DONE. The keys are kept between frames and rebuilt when appendCharacter changes.
 */
#include "episodes/check_and_change_item.hpp"

#include <fmt/format.h>

#include "engine/log.hpp"
#include "engine/progress_store.hpp"
#include "model/store_keys.hpp"

namespace episodes {

// The order must follow the index of each entry in model::kItemKinds, which picks both marker and
// key.
std::array<const engine::Handle<engine::GameObject>*, model::kItemKinds.size()> CheckAndChangeItem::markers() const {
  return {&cakeColorObject, &forkColorObject, &giftColorObject, &spoonColorObject, &hatColorObject,
          &vehicleColorObject};
}

void CheckAndChangeItem::onStart() {
  const auto all = markers();
  for (const model::ItemKindInfo& item : model::kItemKinds) {
    if (!all[item.index]->get()) engine::debugLog(fmt::format("CheckAndChangeItem: no marker for {}", item.keyStem));
  }
}

void CheckAndChangeItem::onUpdate() {
  // keysBuiltFor_ starts empty, so for an empty appendCharacter the comparison alone would never
  // build the keys; keysBuilt_ forces the first build.
  if (!keysBuilt_ || keysBuiltFor_ != appendCharacter) buildKeys();
  const auto all = markers();
  for (const model::ItemKindInfo& item : model::kItemKinds) {
    if (engine::GameObject* marker = all[item.index]->get()) {
      marker->setActive(store().stringEquals(itemKeys_[item.index], model::values::DONE));
    }
  }
}

void CheckAndChangeItem::buildKeys() {
  for (const model::ItemKindInfo& item : model::kItemKinds) {
    itemKeys_[item.index] = appendCharacter + std::string(item.keyStem);
  }
  keysBuiltFor_ = appendCharacter;
  keysBuilt_ = true;
}

}  // namespace episodes
