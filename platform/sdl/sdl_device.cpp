#include "platform/sdl/sdl_device.hpp"

#include <SDL.h>

#include <string>

#include "engine/link_filter.hpp"
#include "engine/log.hpp"
#include "engine/progress_store.hpp"

namespace platform {

void SdlDevice::keepScreenAwake(bool awake) {
  screenKeptAwake_ = awake;
  if (mode_ != Mode::Window) return;
  if (awake) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

void SdlDevice::closeGame() {
  // What the game wrote is already on its way to disk; waiting for it here loses nothing.
  store_.flush();
  closeRequested_ = true;
}

void SdlDevice::openLink(std::string_view url) {
  // The game's buttons check their links too; this check holds for any other caller.
  const engine::LinkVerdict verdict = engine::checkLink(url, engine::kLinkHosts);
  if (verdict != engine::LinkVerdict::Openable) {
    engine::debugLog("device: a link was not opened, " + std::string(engine::describe(verdict)));
    return;
  }
  openedLinks_.emplace_back(url);
  if (mode_ != Mode::Window) return;
  if (SDL_OpenURL(openedLinks_.back().c_str()) != 0) {
    engine::debugLog(std::string("device: the browser could not be asked to open a link: ") + SDL_GetError());
  }
}

}  // namespace platform
