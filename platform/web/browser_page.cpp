#include "platform/web/browser_page.hpp"

// The page's side, in platform/web/page_library.js.
extern "C" {
int tweeko_page_take_back_presses();
void tweeko_page_say_goodbye();
}

namespace platform {

int takeBackPresses() { return tweeko_page_take_back_presses(); }

void sayGoodbye() { tweeko_page_say_goodbye(); }

}  // namespace platform
