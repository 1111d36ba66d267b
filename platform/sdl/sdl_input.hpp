#pragma once

#include <SDL.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/input.hpp"
#include "engine/math.hpp"

namespace platform {

// One event for the engine's input queue, in logical screen pixels (origin bottom-left).
struct InputEvent {
  enum class Kind : std::uint8_t { PointerMove, PointerDown, PointerUp, Touch, Back };
  Kind kind = Kind::PointerMove;
  engine::Vec2 position;
  int fingerId = 0;
  engine::TouchPhase phase = engine::TouchPhase::Began;

  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// Hands an event to the engine's input queue.
void queueInput(engine::Input& input, const InputEvent& event);

// What the frame loop does about a window event beyond input.
enum class WindowAction : std::uint8_t { None, Quit, ToggleFullscreen, Pause, Resume };

// Turns SDL's events into the game's input. The mouse's left button is the pointer; a finger on a
// touch screen is a touch (which the engine also lets press the pointer), and the mouse events SDL
// makes up from touches are dropped so that a tap does not count twice. Escape and the platform's
// back key are the back key; F11 switches full screen. Minimising the window or sending the app
// to the background pauses the game; coming back resumes it.
//
// Coordinates: with the renderer's logical size set, SDL hands mouse positions in logical pixels
// (top-left origin) and finger positions as fractions of the logical screen.
class SdlInputTranslator {
public:
  // Appends the input the event makes to `out`.
  WindowAction translate(const SDL_Event& event, std::vector<InputEvent>& out);

  // Screen points from SDL's logical coordinates.
  [[nodiscard]] static engine::Vec2 fromLogicalPixels(float x, float y);
  [[nodiscard]] static engine::Vec2 fromLogicalFractions(float x, float y);

private:
  // A small, reused number for each finger SDL names by a large one.
  int fingerNumber(SDL_FingerID finger);
  void releaseFinger(SDL_FingerID finger);

  std::vector<std::pair<SDL_FingerID, int>> fingers_;
};

}  // namespace platform
