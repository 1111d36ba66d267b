// The game's window in a page is the page's canvas (platform/web/site): SDL draws on it through
// WebGL, follows its size and the device's pixel ratio, and letterboxes the game into it as in a
// window, over the page's video element (platform/web/page_video.hpp). A page has no window icon
// (the site's manifest has the icons) and no display to lose.
#include <string>

#include "engine/log.hpp"
#include "platform/sdl/sdl_library.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace platform {

void GameWindow::whenDisplayLost(std::function<void()> /*lastWords*/) {}

GameWindow::GameWindow(const WindowOptions& options) {
  holdSdl();
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    engine::debugLog(std::string("window: the page's canvas cannot be used: ") + SDL_GetError());
    return;
  }
  videoStarted_ = true;
  // A canvas that can be clear: where a video plays, the page's video element beneath it shows through.
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  // The game's pictures lie flat: no depth buffer, one buffer of the whole screen less to make and clear.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  // Made for OpenGL at once: otherwise the renderer makes the window again, and each time the canvas's
  // drawing buffer is sized anew (tens of milliseconds at the start).
  window_.reset(SDL_CreateWindow("Tweeko", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, options.width,
                                 options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) {
    engine::debugLog(std::string("window: the page's canvas cannot be used: ") + SDL_GetError());
    return;
  }
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (!renderer_) engine::debugLog(std::string("window: no renderer: ") + SDL_GetError());
}

GameWindow::~GameWindow() {
  renderer_.reset();
  window_.reset();
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool GameWindow::fullscreen() const { return false; }

// The page, not the game, decides on full screen (the installed app's manifest asks for it).
void GameWindow::toggleFullscreen() {}

}  // namespace platform
