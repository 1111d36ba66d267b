// Asks the game's window to close as a window manager does when its close button is pressed: a
// WM_DELETE_WINDOW message. Usage: window_manager_close TITLE [SECONDS]; waits up to SECONDS
// (default 10) for a window of that title to appear. Exit status 0 once the message is sent.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <thread>

namespace {

struct CloseDisplay {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

bool titled(Display* display, Window window, std::string_view title) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) == 0 || !name) return false;
  const bool same = title == name;
  XFree(name);
  return same;
}

// The first window of that title below `root`, depth first; 0 when there is none.
Window findWindow(Display* display, Window root, std::string_view title) {
  if (titled(display, root, title)) return root;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, root, &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) found = findWindow(display, children[i], title);
  if (children) XFree(children);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string_view title = argv[1];
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
  std::unique_ptr<Display, CloseDisplay> display(XOpenDisplay(nullptr));
  if (!display) return 3;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  Window window = 0;
  while ((window = findWindow(display.get(), DefaultRootWindow(display.get()), title)) == 0) {
    if (std::chrono::steady_clock::now() > until) return 4;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display.get(), window, False, NoEventMask, &event);
  XFlush(display.get());
  return 0;
}
