#pragma once

#include <cstddef>

#include "engine/math.hpp"
#include "model/scene_names.hpp"

// The cubby's own looks and picture conventions, shared by its dress-up, its tabs and its tests.
namespace cubby {

// A vehicle picture's name is exactly this long; prop pictures' names are shorter.
inline constexpr std::size_t kVehiclePictureNameLength = model::looks::VehiclePictureNameLength;

// The selected tab is grey, the other white. The gift receiver reads the vehicle tab's colour
// when the cubby opens, so these exact values carry which tab was chosen.
inline constexpr engine::Color kSelectedTab = model::looks::SelectedTab;
inline constexpr engine::Color kUnselectedTab = model::looks::UnselectedTab;

// A panel item's normal look, and the mark of the item the character wears or rides.
inline constexpr engine::Color kPanelItemNormal = model::looks::PanelItemNormal;
inline constexpr engine::Color kWornMark = model::looks::WornMark;

// The operation by name with which the owner of the cubby closes it; the walk-out calls it when
// it hands over (the gift receiver registers its OnBack under this name).
inline constexpr const char* kCubbyClosedCall = "OnBack";

}  // namespace cubby
