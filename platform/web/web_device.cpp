// The device as a page offers it: links open in a new tab of the browser (platform/web/site/page.js),
// the screen's wake lock follows the game's wish, and closing the game ends the page's frame loop
// (app/web_main.cpp says goodbye). What the requests share with the desktop is in
// platform/sdl/device_requests.cpp.
#include <string>

#include "platform/sdl/sdl_device.hpp"

// The page's side, in platform/web/page_library.js.
extern "C" {
void tweeko_page_open_link(const char* url);
void tweeko_page_keep_awake(int awake);
}

namespace platform {

SdlDevice::~SdlDevice() = default;

void SdlDevice::holdScreenAwake(bool awake) { tweeko_page_keep_awake(awake ? 1 : 0); }

void SdlDevice::showLink(const std::string& url) { tweeko_page_open_link(url.c_str()); }

}  // namespace platform
