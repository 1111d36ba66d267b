#pragma once

#include <SDL.h>

#include <functional>

#include "platform/sdl/sdl_handles.hpp"

namespace platform {

// The exit status of a game whose display went away while it ran.
inline constexpr int kDisplayLostStatus = 4;

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
};

// The game's window: resizable, high-DPI aware, with a renderer (the GPU's with vertical sync,
// else SDL's software one) onto which the logical screen is letterboxed. Touches no longer make
// up mouse events, and the screen saver stays off while the window is open.
class GameWindow {
public:
  explicit GameWindow(const WindowOptions& options);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  [[nodiscard]] bool ready() const { return renderer_ != nullptr; }
  [[nodiscard]] SDL_Renderer* renderer() const { return renderer_.get(); }
  [[nodiscard]] bool fullscreen() const;
  void toggleFullscreen();
  void present() { SDL_RenderPresent(renderer_.get()); }

  // When the display goes away (the X server ends, its connection breaks), nothing can be shown
  // or even closed any more: `lastWords` runs (the game commits its progress there) and the
  // process ends at once with kDisplayLostStatus, before the libraries try to talk to the display.
  static void whenDisplayLost(std::function<void()> lastWords);

private:
  bool videoStarted_ = false;
  sdl::Window window_;
  sdl::Renderer renderer_;
};

}  // namespace platform
