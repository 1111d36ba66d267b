// A link that passes the device's check reaches the system's browser opener as exactly one
// argument, exactly as given: no shell ever sees it, so none of its characters (an address may
// carry "&", ";", "$", "(", ")", "'" and "*") can start a command. A fake opener on the PATH records what it receives.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/link_filter.hpp"
#include "engine/memory_progress_store.hpp"
#include "platform/sdl/sdl_device.hpp"

namespace {

namespace fs = std::filesystem;

// A folder holding a fake "xdg-open" first on the PATH for as long as it lives.
class FakeBrowser {
public:
  FakeBrowser() {
    std::string pattern = (fs::temp_directory_path() / "tweeko-browser-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    dir_ = pattern;
    const fs::path opener = dir_ / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\n"
                             "printf '%s\\n' \"$#\" > \"$0.part\"\n"
                             "printf '%s' \"$1\" >> \"$0.part\"\n"
                             "mv \"$0.part\" \"$0.got\"\n";
    fs::permissions(opener, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    previousPath_ = path ? path : "";
    ::setenv("PATH", (dir_.string() + ":" + previousPath_).c_str(), 1);
  }
  ~FakeBrowser() {
    ::setenv("PATH", previousPath_.c_str(), 1);
    std::error_code error;
    fs::remove_all(dir_, error);
  }
  FakeBrowser(const FakeBrowser&) = delete;
  FakeBrowser& operator=(const FakeBrowser&) = delete;

  // What the opener received, as "COUNT\nFIRST", once it has run; empty after the wait.
  std::string received(std::chrono::seconds wait) {
    const fs::path got = dir_ / "xdg-open.got";
    for (const auto until = std::chrono::steady_clock::now() + wait; std::chrono::steady_clock::now() < until;) {
      if (fs::exists(got)) {
        std::ifstream in(got, std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        fs::remove(got);
        return text;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
  }

private:
  fs::path dir_;
  std::string previousPath_;
};

TEST(BrowserLaunch, ALinkReachesTheBrowserAsExactlyOneArgument) {
  FakeBrowser browser;
  engine::setLinkHosts({"example.com"});
  engine::MemoryProgressStore store;
  platform::SdlDevice device(platform::SdlDevice::Mode::Window, store);
  // What a shell would act on is only text to the opener: an address may carry it.
  for (const std::string link : {"https://example.com/parents", "https://example.com/--help",
                                 "https://example.com/%0a%3b", "https://example.com/a;b&c$(id)*'x'?q=1&r=$HOME#top"}) {
    SCOPED_TRACE(link);
    device.openLink(link);
    EXPECT_EQ(browser.received(std::chrono::seconds(10)), "1\n" + link);
  }
  // What no address carries never reaches the browser at all.
  device.openLink("https://example.com/a|b`id`");
  EXPECT_EQ(browser.received(std::chrono::seconds(1)), "");
}

}  // namespace
