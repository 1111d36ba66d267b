/*
 * Shuts SDL and its image and font libraries down once, at process exit, however often holdSdl is
 * called.
 */
#include "platform/sdl_library.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace platform {
namespace {

struct SdlUntilExit {
  SdlUntilExit() { SDL_SetMainReady(); }
  ~SdlUntilExit() {
    while (TTF_WasInit() > 0) TTF_Quit();
    IMG_Quit();
    // Last, because the other two libraries build on SDL.
    SDL_Quit();
  }
  SdlUntilExit(const SdlUntilExit&) = delete;
  SdlUntilExit& operator=(const SdlUntilExit&) = delete;
};

}  // namespace

void holdSdl() { static const SdlUntilExit held; }

}  // namespace platform
