#pragma once

#include <vector>

#include "engine/world.hpp"

namespace scenes {

// The game's build list: 0 "Entry", 1 "MainScene", 2 "IntroVideo", 3 "menuselect", 4 "Home", and
// the six episode scenes at the build index of their category number (5 "BA" … 10 "WF"). A
// frontend sets it on the world and loads build index 0.
[[nodiscard]] std::vector<engine::SceneEntry> gameBuildList();

}  // namespace scenes
