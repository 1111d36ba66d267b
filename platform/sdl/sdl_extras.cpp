/*
 * Loads the SDL image, font and mixer libraries while the program runs and hands out tables of
 * their functions. The first call for a library opens it, binds its names and publishes the table
 * only if none is missing. Later calls return the same answer, so a failed load stays null for the
 * rest of the run and is logged once. The IfLoaded variants read the published pointer without
 * loading anything.
 */
#include "platform/sdl/sdl_extras.hpp"

#include <dlfcn.h>
#include <fmt/format.h>

#include <atomic>
#include <mutex>
#include <string>
#include <type_traits>

#include "engine/log.hpp"
#include "platform/common/shared_library.hpp"

namespace platform {
namespace {

// The overload is chosen by the table's type, which lets load stay one template. A function added
// to a table needs its line here, and one name the library lacks leaves the whole table
// unpublished.
void bindAll(SymbolBinder& binder, SdlImageLibrary& api) {
  binder.bind("IMG_Load", api.IMG_Load)
      .bind("IMG_LoadSizedSVG_RW", api.IMG_LoadSizedSVG_RW)
      .bind("IMG_SavePNG", api.IMG_SavePNG)
      .bind("IMG_Quit", api.IMG_Quit);
}

void bindAll(SymbolBinder& binder, SdlTtfLibrary& api) {
  binder.bind("TTF_Init", api.TTF_Init)
      .bind("TTF_WasInit", api.TTF_WasInit)
      .bind("TTF_Quit", api.TTF_Quit)
      .bind("TTF_OpenFont", api.TTF_OpenFont)
      .bind("TTF_CloseFont", api.TTF_CloseFont)
      .bind("TTF_SetFontSize", api.TTF_SetFontSize)
      .bind("TTF_SetFontWrappedAlign", api.TTF_SetFontWrappedAlign)
      .bind("TTF_RenderUTF8_Blended_Wrapped", api.TTF_RenderUTF8_Blended_Wrapped);
}

void bindAll(SymbolBinder& binder, SdlMixerLibrary& api) {
  binder.bind("Mix_OpenAudioDevice", api.Mix_OpenAudioDevice)
      .bind("Mix_CloseAudio", api.Mix_CloseAudio)
      .bind("Mix_QuerySpec", api.Mix_QuerySpec)
      .bind("Mix_AllocateChannels", api.Mix_AllocateChannels)
      .bind("Mix_LoadWAV", api.Mix_LoadWAV)
      .bind("Mix_QuickLoad_RAW", api.Mix_QuickLoad_RAW)
      .bind("Mix_FreeChunk", api.Mix_FreeChunk)
      .bind("Mix_PlayChannel", api.Mix_PlayChannel)
      .bind("Mix_HaltChannel", api.Mix_HaltChannel)
      .bind("Mix_Volume", api.Mix_Volume)
      .bind("Mix_Pause", api.Mix_Pause)
      .bind("Mix_Resume", api.Mix_Resume);
}

// One library's table, filled once. Nothing here is ever torn down: the libraries stay loaded for
// the whole run (SDL's own shutdown at exit still calls into them), so the table has to outlive
// every other static.
template <class Api>
struct Lazy {
  std::once_flag once;
  Api api;
  // Atomic because the IfLoaded functions read it without going through call_once.
  std::atomic<const Api*> ready{nullptr};
};

template <class Api>
Lazy<Api>& lazy() {
  // A static with a trivial destructor registers nothing to run at exit, so the table can still be
  // used during shutdown.
  static_assert(std::is_trivially_destructible_v<Lazy<Api>>, "a table is never torn down");
  static Lazy<Api> table;
  return table;
}

template <class Api>
const Api* load() {
  Lazy<Api>& table = lazy<Api>();
  // Threads that arrive together wait here for the first one. Returning early from the function
  // still counts as done, so a failure is not retried.
  std::call_once(table.once, [&table] {
    // Global, so that the functions are found among everything loaded; never unloaded.
    if (!dlopen(Api::kFile, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE)) {
      const char* why = dlerror();
      engine::debugLog(fmt::format("{} cannot be loaded ({})", Api::kFile, why ? why : "no reason given"));
      return;
    }
    SymbolBinder binder(RTLD_DEFAULT);
    bindAll(binder, table.api);
    if (!binder.missing().empty()) {
      engine::debugLog(fmt::format("{} has no {}", Api::kFile, binder.missing()));
      return;
    }
    // Published last, so a reader that sees the pointer also sees every function bound.
    table.ready = &table.api;
  });
  return table.ready;
}

}  // namespace

// Null when the library or one of its functions is missing, so callers have to be ready for that.
const SdlImageLibrary* sdlImage() { return load<SdlImageLibrary>(); }
const SdlTtfLibrary* sdlTtf() { return load<SdlTtfLibrary>(); }
const SdlMixerLibrary* sdlMixer() { return load<SdlMixerLibrary>(); }
const SdlImageLibrary* sdlImageIfLoaded() { return lazy<SdlImageLibrary>().ready; }
const SdlTtfLibrary* sdlTtfIfLoaded() { return lazy<SdlTtfLibrary>().ready; }

}  // namespace platform
