#include "platform/sdl/sdl_window.hpp"

#include <dlfcn.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/log.hpp"
#include "platform/common/shared_library.hpp"
#include "platform/sdl/sdl_library.hpp"

namespace platform {
namespace {

// The window's icon, drawn from the game's art when the game was built: 64 x 64 RGBA.
constexpr int kIconSide = 64;
constexpr unsigned char kIconPixels[] = {
#include "window_icon.inc"
};
static_assert(sizeof kIconPixels == static_cast<std::size_t>(kIconSide * kIconSide * 4));

void showIcon(SDL_Window* window) {
  // SDL copies the pixels into the window's icon and only reads them here.
  const sdl::Surface icon(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(kIconPixels), kIconSide,
                                                             kIconSide, 32, kIconSide * 4, SDL_PIXELFORMAT_RGBA32));
  if (icon) SDL_SetWindowIcon(window, icon.get());
}

std::function<void()>& displayLostWords() {
  static std::function<void()> words;
  return words;
}

// Xlib calls this when the connection to the X server is lost, and ends the process when it
// returns, through exit(), whose handlers would then wait forever on the dead connection.
extern "C" int onDisplayLost(void* /*display*/) {
  if (displayLostWords()) displayLostWords()();
  std::_Exit(kDisplayLostStatus);
}

// SDL loads Xlib itself; the handler goes into that same library.
void catchLostX11Display() {
  if (std::string_view(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "") != "x11") return;
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return;
  using Handler = int (*)(void*);
  Handler (*setHandler)(Handler) = nullptr;
  if (SymbolBinder(xlib).bind("XSetIOErrorHandler", setHandler).missing().empty()) setHandler(onDisplayLost);
  // The library stays loaded while SDL holds it; this handle only keeps the count even.
  dlclose(xlib);
}

}  // namespace

void GameWindow::whenDisplayLost(std::function<void()> lastWords) { displayLostWords() = std::move(lastWords); }

GameWindow::GameWindow(const WindowOptions& options) {
  holdSdl();
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    engine::debugLog(std::string("window: no display: ") + SDL_GetError());
    return;
  }
  videoStarted_ = true;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_.reset(SDL_CreateWindow("Tweeko", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                 options.height, flags));
  if (!window_) {
    engine::debugLog(std::string("window: cannot be opened: ") + SDL_GetError());
    return;
  }
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) {
    engine::debugLog(std::string("window: no renderer: ") + SDL_GetError());
    return;
  }
  showIcon(window_.get());
  catchLostX11Display();
  SDL_DisableScreenSaver();
}

GameWindow::~GameWindow() {
  renderer_.reset();
  window_.reset();
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool GameWindow::fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void GameWindow::toggleFullscreen() {
  if (!window_) return;
  SDL_SetWindowFullscreen(window_.get(), fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace platform
