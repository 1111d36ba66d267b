// The device as a page offers it: links open in a new tab of the browser (platform/web/site/page.js),
// the screen's wake lock follows the game's wish, and closing the game ends the page's frame loop
// (app/web_main.cpp says goodbye). Every request is remembered, as on the desktop, and a link opens only
// if it passes the game's link check.
#include <string>

#include "engine/link_filter.hpp"
#include "engine/log.hpp"
#include "engine/progress_store.hpp"
#include "platform/sdl/sdl_device.hpp"

// The page's side, in platform/web/page_library.js.
extern "C" {
void tweeko_page_open_link(const char* url);
void tweeko_page_keep_awake(int awake);
}

namespace platform {

SdlDevice::~SdlDevice() = default;

void SdlDevice::keepScreenAwake(bool awake) {
  screenKeptAwake_ = awake;
  if (mode_ == Mode::Window) tweeko_page_keep_awake(awake ? 1 : 0);
}

void SdlDevice::closeGame() {
  store_.flush();
  closeRequested_ = true;
}

void SdlDevice::openLink(std::string_view url) {
  const engine::LinkVerdict verdict = engine::checkLink(url);
  if (verdict != engine::LinkVerdict::Openable) {
    engine::debugLog("device: a link was not opened, " + std::string(engine::describe(verdict)));
    return;
  }
  openedLinks_.emplace_back(url);
  if (mode_ == Mode::Window) tweeko_page_open_link(openedLinks_.back().c_str());
}

}  // namespace platform
