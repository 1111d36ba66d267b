#pragma once

#include <cstddef>

#include "engine/math.hpp"

// The cubby's own looks and picture conventions, shared by its dress-up, its tabs and its tests.
namespace cubby {

// A vehicle picture's name is exactly this long; prop pictures' names are shorter.
inline constexpr std::size_t kVehiclePictureNameLength = 8;

// The selected tab is grey, the other white. The gift receiver reads the vehicle tab's colour
// when the cubby opens, so these exact values carry which tab was chosen.
inline constexpr engine::Color kSelectedTab{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr engine::Color kUnselectedTab = engine::Color::white();

// A panel item's normal look, and the mark of the item the character wears or rides.
inline constexpr engine::Color kPanelItemNormal = engine::Color::white();
inline constexpr engine::Color kWornMark{0.0f, 0.0f, 0.0f, 0.5f};

}  // namespace cubby
