#pragma once

#include <array>
#include <string_view>

// The sounds of the episode scenes, by their names in the game's sound list (scenes/sounds.hpp):
// the lines that cheer a finished item, the idle prompt, and the small sounds of pieces, stars
// and the blast.
namespace scenes {

inline constexpr std::array<std::string_view, 3> kVoiceLines{"cheer", "reward", "pop"};
inline constexpr std::string_view kIdlePromptLine = "idle_pick_game";
inline constexpr std::string_view kPieceLine = "tap";
inline constexpr std::string_view kStarLine = "pop";
inline constexpr std::string_view kBlastLine = "gift_tap";

}  // namespace scenes
