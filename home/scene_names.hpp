#pragma once

#include <string_view>

#include "model/scene_names.hpp"

// Names of scene objects that the home behaviours look up at run time. The scenes must give their
// objects exactly these names; a lookup finds only active objects.
namespace home::names {

// The prop-5 wings beside the character on the home page. The controller switches its animator
// and its picture, never the object itself, so that it can always be found by name.
inline constexpr std::string_view FF = model::names::FF;
// The cubby canvas that the gift receiver shows over the scene.
inline constexpr std::string_view MainCanvas = model::names::MainCanvas;

}  // namespace home::names
