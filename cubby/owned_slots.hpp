#pragma once

#include <vector>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "model/gifts.hpp"

namespace cubby {

// Shows a picker's slot only once the child owns the gift it offers: what cannot be worn is never
// offered. Looked at each time the picker shows and every frame while it does, so a gift taken
// meanwhile appears at once.
class OwnedSlots final : public engine::Behaviour {
public:
  struct Slot {
    engine::Handle<engine::GameObject> object;
    model::GiftKind kind;
    model::GiftNumber number;
  };
  std::vector<Slot> slots;

protected:
  void onEnable() override;
  void onUpdate() override;

private:
  void showOwned();
};

}  // namespace cubby
