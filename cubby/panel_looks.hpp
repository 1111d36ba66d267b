#pragma once

#include <array>
#include <cstddef>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/ui.hpp"
#include "model/gifts.hpp"

namespace cubby {

// Keeps the cubby's panels readable at a glance while the cubby is shown. The item the character
// wears or rides carries the worn mark, in every panel that shows it (both vehicle panels, so
// DL's panel never keeps the mark of an outfit taken off elsewhere), and a badge over it that
// says "on"; every other item has its normal look. The selected tab stands on a glow, so that
// its grey reads as chosen rather than switched off.
class PanelLooks final : public engine::Behaviour {
public:
  static constexpr std::size_t kPanelSize = model::GiftNumber::kCount;
  static constexpr std::size_t kVehicleItems = 2 * kPanelSize;  // two vehicle panels of six

  struct Item {
    engine::Handle<engine::Image> image;
    engine::Handle<engine::GameObject> badge;
  };
  std::array<Item, kVehicleItems> vehicles;  // [k] and [k + 6]: vehicle k + 1 in either panel
  std::array<Item, kPanelSize> props;
  // [0] the vehicle tab, [1] the prop tab, each with the glow behind it.
  std::array<engine::Handle<engine::Image>, 2> tabs;
  std::array<engine::Handle<engine::GameObject>, 2> tabGlows;

protected:
  void onUpdate() override;

private:
  static void showWorn(const Item& item, bool worn);
};

}  // namespace cubby
