#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/routine.hpp"
#include "engine/ui.hpp"
#include "model/gifts.hpp"

namespace gifts {

// The owned-gifts display on the cubby canvas. While the cubby is open it shows every panel item
// whose gift is owned, so a gift just taken appears within a frame; a second after the cubby
// opens it shows the panel of the selected tab; and it moves the worn mark to a tapped item.
class VehiclesReceivedOrNot final : public engine::Behaviour {
public:
  static constexpr std::size_t kVehiclePanelCount = 2;

  // Vehicles 1 … 6 of one vehicle panel at 0 … 5, and of the other at 6 … 11.
  std::array<engine::Handle<engine::GameObject>, kVehiclePanelCount * model::GiftNumber::kCount> vehicles;
  // Props 1 … 6.
  std::array<engine::Handle<engine::GameObject>, model::GiftNumber::kCount> props;
  // [0] serves Tobu, Mipa and Kiv; [1] serves DL.
  std::array<engine::Handle<engine::GameObject>, kVehiclePanelCount> VehiclesPanel;
  engine::Handle<engine::GameObject> PropsPanel;
  // The vehicle and prop tabs; the grey one is selected.
  engine::Handle<engine::GameObject> VehiclesObj;
  engine::Handle<engine::GameObject> PropsObj;

  // Bound to the panel items' taps: every item back to its normal look, the tapped one marked.
  // Both give the same result.
  void FadeOutColorOfVechicles(engine::Button& PropAndVehicle);
  void FadeOutColorOfProps(engine::Button& PropAndVehicle);
  // Whatever one vehicle panel shows, its twin shows too.
  void DrumloVehiclesAndProps();

protected:
  void onEnable() override;
  void onUpdate() override;
  void onDisable() override;

private:
  engine::Routine ShowingVecicleProps();
  void showOwned(model::GiftKind kind, std::span<const engine::Handle<engine::GameObject>> items);
  void showItem(const engine::Handle<engine::GameObject>& item);
  void markWorn(engine::Button& item);
  [[nodiscard]] bool vehicleTabSelected() const;

  bool reportedMissingItem_ = false;
};

}  // namespace gifts
