#include "platform/sdl/sdl_library.hpp"

#include <SDL.h>

#include "platform/sdl/sdl_extras.hpp"

namespace platform {
namespace {

struct SdlUntilExit {
  SdlUntilExit() { SDL_SetMainReady(); }
  ~SdlUntilExit() {
    if (const SdlTtfLibrary* ttf = sdlTtfIfLoaded()) {
      while (ttf->TTF_WasInit() > 0) ttf->TTF_Quit();
    }
    if (const SdlImageLibrary* image = sdlImageIfLoaded()) image->IMG_Quit();
    SDL_Quit();
  }
  SdlUntilExit(const SdlUntilExit&) = delete;
  SdlUntilExit& operator=(const SdlUntilExit&) = delete;
};

}  // namespace

void holdSdl() { static const SdlUntilExit held; }

}  // namespace platform
