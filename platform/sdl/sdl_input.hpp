#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <climits>
#include <utility>
#include <vector>

#include "engine/input.hpp"
#include "engine/math.hpp"

namespace platform {

// One event for the engine's input queue, in logical screen pixels (origin bottom-left).
struct InputEvent {
  enum class Kind : std::uint8_t { PointerMove, PointerDown, PointerUp, Touch, Back, Wheel, ScrollKey };
  Kind kind = Kind::PointerMove;
  engine::Vec2 position;
  int fingerId = 0;
  engine::TouchPhase phase = engine::TouchPhase::Began;
  float notches = 0.0f;                             // the wheel's, toward the content's top
  engine::ScrollKey key = engine::ScrollKey::Up;  // a scroll key's

  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// The scroll keys by the names scripts give them: "up", "down", "page-up", "page-down", "home", "end".
[[nodiscard]] std::string_view scrollKeyName(engine::ScrollKey key);
[[nodiscard]] std::optional<engine::ScrollKey> scrollKeyNamed(std::string_view name);

// Hands an event to the engine's input queue.
void queueInput(engine::Input& input, const InputEvent& event);

// What the frame loop does about a window event beyond input.
enum class WindowAction : std::uint8_t { None, Quit, ToggleFullscreen, Pause, Resume };

// Turns SDL's events into the game's input. The mouse's left button is the pointer; a finger on a
// touch screen is a touch (which the engine also lets press the pointer), and the mouse events SDL
// makes up from touches are dropped so that a tap does not count twice. Escape and the platform's
// back key are the back key; F11 switches full screen; the wheel and the arrow, page, home and
// end keys scroll. Minimising the window or sending the app to the background pauses the game;
// coming back resumes it.
//
// Mouse as a finger: with no touch screen present, the left button held and moved is also one
// finger (press, moves, release), so that the parts of the game that follow fingers can be played
// with the mouse. The engine's rules are unchanged: the mouse holds the pointer first, so the
// made-up finger is a touch and nothing more. By default this follows the hardware (checked once
// SDL's video is up); `setMouseActsAsFinger` fixes it either way.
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

  void setMouseActsAsFinger(bool acts) { mouseAsFinger_ = acts ? Setting::On : Setting::Off; }
  [[nodiscard]] bool mouseActsAsFinger() const;

private:
  enum class Setting : std::uint8_t { FollowHardware, On, Off };
  // SDL's finger id for the made-up finger; no touch screen names one like it.
  static constexpr SDL_FingerID kMouseFinger = INT64_MIN;

  void mouseButton(const SDL_MouseButtonEvent& event, std::vector<InputEvent>& out);
  void mouseMotion(const SDL_MouseMotionEvent& event, std::vector<InputEvent>& out);
  // A small, reused number for each finger SDL names by a large one.
  int fingerNumber(SDL_FingerID finger);
  void releaseFinger(SDL_FingerID finger);

  std::vector<std::pair<SDL_FingerID, int>> fingers_;
  Setting mouseAsFinger_ = Setting::FollowHardware;
  bool mouseFingerDown_ = false;
};

}  // namespace platform
