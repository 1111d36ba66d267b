#pragma once

#include <string_view>

#include "model/scene_names.hpp"

// Scene objects and resources that the shell's behaviours look up at run time. The scenes must
// use exactly these names and tags; a lookup finds only active objects.
namespace shell::names {

// The music object: its audio source plays the background music.
inline constexpr std::string_view MusicTag = model::names::MusicTag;
// Carried by the quit confirmation, so that a second back key does not stack another one.
inline constexpr std::string_view AlertTag = model::names::AlertTag;
// The quit confirmation's template among the loadable resources, and the name of a copy of it.
inline constexpr std::string_view ConfirmScreen = model::names::ConfirmScreen;
inline constexpr std::string_view ConfirmScreenCopy = model::names::ConfirmScreenCopy;

}  // namespace shell::names
