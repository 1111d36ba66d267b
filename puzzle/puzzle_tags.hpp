#pragma once

#include <string_view>

#include "model/scene_names.hpp"

namespace puzzle {

// The fork puzzle's root is found by this tag; every other item's puzzle root by its name, which
// is the item's "CLICKEDOBJ" value.
inline constexpr std::string_view kForkPuzzleTag = model::names::ForkPuzzleTag;

}  // namespace puzzle
