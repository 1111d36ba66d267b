/*
 * Matches each slot object's active flag to the presence, not the value, of its gift's ownership
 * key in the store.
 */
#include "cubby/owned_slots.hpp"

#include "engine/progress_store.hpp"

namespace cubby {

void OwnedSlots::onEnable() { showOwned(); }

void OwnedSlots::onUpdate() { showOwned(); }

void OwnedSlots::showOwned() {
  for (const Slot& slot : slots) {
    engine::GameObject* object = slot.object.get();
    if (!object) continue;
    const bool owned = store().hasKey(model::ownershipKey(slot.kind, slot.number));
    if (object->activeSelf() != owned) object->setActive(owned);
  }
}

}  // namespace cubby
