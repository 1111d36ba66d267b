// What the closing tests ask of the X server about the game's window, as a desktop would:
//   x11_window wait TITLE    waits (up to 10 s) for a window of that title to appear;
//   x11_window close TITLE   then asks it to close as a window manager does when its close button
//                            is pressed (a WM_DELETE_WINDOW message);
//   x11_window icon TITLE    then prints the size of the icon it shows, such as "64x64".
// Exit status 0 once done; 4 when no such window appeared.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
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

void sendClose(Display* display, Window window) {
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

// The first icon of _NET_WM_ICON: its width and height lead its data.
bool printIcon(Display* display, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
  if (XGetWindowProperty(display, window, icon, 0, 2, False, XA_CARDINAL, &type, &format, &count, &after, &data) != Success ||
      !data || count < 2) {
    std::puts("none");
    return false;
  }
  const auto* sides = reinterpret_cast<const unsigned long*>(data);
  std::printf("%lux%lu\n", sides[0], sides[1]);
  XFree(data);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string_view action = argv[1];
  const std::string_view title = argv[2];
  std::unique_ptr<Display, CloseDisplay> display(XOpenDisplay(nullptr));
  if (!display) return 3;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  Window window = 0;
  while ((window = findWindow(display.get(), DefaultRootWindow(display.get()), title)) == 0) {
    if (std::chrono::steady_clock::now() > until) return 4;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (action == "close") sendClose(display.get(), window);
  if (action == "icon" && !printIcon(display.get(), window)) return 1;
  return 0;
}
