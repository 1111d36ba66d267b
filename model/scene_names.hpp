#pragma once

#include <cstddef>
#include <string_view>

#include "engine/math.hpp"

// Tags and names of scene objects that behaviours of several parts of the game look up at run
// time, and the looks they read from one another. The scenes must use exactly these; a lookup
// finds only active objects.
namespace model::names {

// The gift receiver, alive for the whole run: the episodes and the gift boxes find it by this.
inline constexpr std::string_view GiftsTag = "Gifts";
// The music object: its audio source plays the background music.
inline constexpr std::string_view MusicTag = "BGM";
// The quit confirmation, so that a second back key does not stack another one.
inline constexpr std::string_view AlertTag = "Alert";
// The home page's controller object, refreshed when the cubby closes over the home page.
inline constexpr std::string_view HomePageTag = "CANVAS";
// An episode's blast effect.
inline constexpr std::string_view EffectTag = "Effect";
// The fork puzzle's root; every other item's puzzle root is found by its "CLICKEDOBJ" name.
inline constexpr std::string_view ForkPuzzleTag = "Fork";

// The cubby canvas that the gift receiver shows over the scene.
inline constexpr std::string_view MainCanvas = "MainCanvas";
// An episode's character presenter, refreshed when the cubby closes over an episode.
inline constexpr std::string_view Presenter = "CakeColorChecker";
// The prop-5 wings beside the character on the home page.
inline constexpr std::string_view FF = "FF";
// The quit confirmation's template, and the name of a copy of it.
inline constexpr std::string_view ConfirmScreen = "ConfirmScreen";
inline constexpr std::string_view ConfirmScreenCopy = "ConfirmScreen(Clone)";

}  // namespace model::names

namespace model::looks {

// The cubby's selected tab is grey, the other white. The owned-gifts display reads the vehicle
// tab's colour to tell which panel to open, so these exact values carry the choice.
inline constexpr engine::Color SelectedTab{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr engine::Color UnselectedTab = engine::Color::white();
// A panel item's normal look, and the mark of the item the character wears or rides.
inline constexpr engine::Color PanelItemNormal = engine::Color::white();
inline constexpr engine::Color WornMark{0.0f, 0.0f, 0.0f, 0.5f};

// A vehicle picture's name is exactly this long; prop pictures' names are shorter.
inline constexpr std::size_t VehiclePictureNameLength = 8;

}  // namespace model::looks
