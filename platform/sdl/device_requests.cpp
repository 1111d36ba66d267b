// What the device does with the game's requests, the same in a window and in a page: every request is
// remembered, a link opens only if it passes the game's link check, and closing makes the store durable.
// Only showing a link and holding the screen awake differ: each frontend defines those
// (platform/sdl/sdl_device.cpp, platform/web/web_device.cpp).
#include <string>

#include "engine/link_filter.hpp"
#include "engine/log.hpp"
#include "engine/progress_store.hpp"
#include "platform/sdl/sdl_device.hpp"

namespace platform {

void SdlDevice::keepScreenAwake(bool awake) {
  screenKeptAwake_ = awake;
  if (mode_ == Mode::Window) holdScreenAwake(awake);
}

void SdlDevice::closeGame() {
  // What the game wrote is already on its way to disk; waiting for it here loses nothing.
  store_.flush();
  closeRequested_ = true;
}

void SdlDevice::openLink(std::string_view url) {
  // The game's buttons check their links too; this check holds for any other caller.
  const engine::LinkVerdict verdict = engine::checkLink(url);
  if (verdict != engine::LinkVerdict::Openable) {
    engine::debugLog("device: a link was not opened, " + std::string(engine::describe(verdict)));
    return;
  }
  openedLinks_.emplace_back(url);
  if (mode_ == Mode::Window) showLink(openedLinks_.back());
}

}  // namespace platform
