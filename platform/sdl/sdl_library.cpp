#include "platform/sdl/sdl_library.hpp"

#include <SDL.h>
#include <dlfcn.h>

#include <memory>

#include "platform/common/shared_library.hpp"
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

void dropSdlMessage(void* /*userdata*/, int /*category*/, SDL_LogPriority /*priority*/, const char* /*message*/) {}

extern "C" void dropAlsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                                const char* /*format*/, ...) {}

struct CloseLibrary {
  void operator()(void* library) const { dlclose(library); }
};

// ALSA prints a dozen lines on a machine without a sound card whenever SDL looks for one. SDL
// loads it itself when the sound starts; loaded here first, it is the same library, told to be
// quiet. A machine without ALSA has nothing to quieten.
void quietenAlsa() {
  static const std::unique_ptr<void, CloseLibrary> alsa(dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL));
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  int (*setHandler)(Handler) = nullptr;
  if (SymbolBinder(alsa.get()).bind("snd_lib_error_set_handler", setHandler).missing().empty()) {
    setHandler(dropAlsaMessage);
  }
}

}  // namespace

void holdSdl() { static const SdlUntilExit held; }

void quietenLibraries(bool withSound) {
  SDL_LogSetOutputFunction(dropSdlMessage, nullptr);
  if (withSound) quietenAlsa();
}

}  // namespace platform
