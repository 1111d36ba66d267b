#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/bench_scenes.hpp"
#include "engine/world.hpp"

namespace bench {

// Two synthetic scenes that stand in for the game's until those land, built from the engine's
// parts the way the game's scenes use them.
//
// The busy scene is an episode with the cubby open over it and a puzzle piece being dragged:
// scrolling backgrounds, spinning and hovering decorations, six tappable items with looping
// animators, a six-piece puzzle whose pieces follow the pointer and glide home with a tween, an
// episode controller that checks every puzzle each frame and plays a final view and a blast by
// timed call and routine, a character whose animator state is asked for every frame, background
// music and an idle voice prompt, timed pulses of routines and tweens, and the cubby canvas with
// its tabs, three panels of gifts refreshed from the ownership keys every frame, a label and a
// scroll bar. Its driver drags a piece, taps an item, switches a tab, taps a gift, runs a finger
// over the screen and drags the scroll bar, every two seconds.
//
// The menu scene is light: a canvas of four character buttons, music and a few spinners, with a
// button tapped every half second.
inline constexpr int kMenuSceneIndex = 0;
inline constexpr int kBusySceneIndex = 1;

// Six rounds of the driver's two-second cycle: a puzzle opens, takes six pieces and closes again.
inline constexpr std::uint64_t kBusyScenePeriodFrames = 720;
inline constexpr std::uint64_t kMenuScenePeriodFrames = 120;

[[nodiscard]] std::vector<engine::SceneEntry> syntheticBuildList();
[[nodiscard]] std::unique_ptr<SceneDriver> driveBusyScene(engine::World& world);
[[nodiscard]] std::unique_ptr<SceneDriver> driveMenuScene(engine::World& world);

}  // namespace bench
