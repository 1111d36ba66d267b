#pragma once

#include <cstdint>

namespace engine {

// The clocks a behaviour reads. Game time is scaled: a time scale of 0 freezes it, and with it
// every wait, timed call, tween and animator, while per-frame updates and audio go on.
struct GameTime {
  float deltaTime = 0.0f;          // this frame's game-time duration (0 while frozen)
  float unscaledDeltaTime = 0.0f;  // this frame's real duration
  double time = 0.0;               // game time since the world started
  double unscaledTime = 0.0;       // real time since the world started
  double timeSinceLevelLoad = 0.0; // game time since the active scene loaded; 0 in its first frame
  float timeScale = 1.0f;
  std::uint64_t frameCount = 0;    // frames stepped so far, this one included
};

}  // namespace engine
