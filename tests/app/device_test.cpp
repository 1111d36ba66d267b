// The device services: the device's own link check, and what the headless device records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/link_filter.hpp"
#include "engine/memory_progress_store.hpp"
#include "platform/sdl/sdl_device.hpp"
#include "tests/support/quiet_log.hpp"

namespace {

// The store is declared before the device that is built on it, so it is created first and
// destroyed last.
class HeadlessDevice : public testing::Test {
protected:
  // This body runs after the device is built, so the device must consult the host list when a link
  // is opened, not when it is constructed.
  HeadlessDevice() { engine::setLinkHosts({"example.com"}); }
  engine::MemoryProgressStore store;
  platform::SdlDevice device{platform::SdlDevice::Mode::Headless, store};
};

// Whoever calls the device, not only the game's link buttons, meets the same check.
TEST_F(HeadlessDevice, OpensOnlyLinksThatPassTheGamesLinkCheck) {
  device.openLink("https://example.com/tweeko/privacy");
  // Scheme and host are accepted in capitals, and the link is recorded exactly as it was given.
  device.openLink("HTTPS://EXAMPLE.COM/?page=help#top");
  EXPECT_EQ(device.openedLinks(),
            (std::vector<std::string>{"https://example.com/tweeko/privacy", "HTTPS://EXAMPLE.COM/?page=help#top"}));

  // Each link contains zq9, the marker that the log check below searches for; a new entry needs it
  // too.
  for (const std::string link : {"file:///etc/zq9", "https://zq9.example.org/", "http://example.com/zq9",
                                 "https://example.com/zq9|id", "-https://example.com/zq9", "https://zq9@example.com",
                                 "https://[::1]/zq9", "https://example.com/zq9 x"}) {
    SCOPED_TRACE(link);
    // Cleared for each link, so that the single line counted below belongs to this one.
    support::clearLoggedLines();
    device.openLink(link);
    EXPECT_EQ(device.openedLinks().size(), 2U);
    ASSERT_EQ(support::loggedLines().size(), 1U);
    EXPECT_TRUE(support::logged("device: a link was not opened"));
    EXPECT_FALSE(support::logged("zq9")) << "a refused link is not repeated in the log";
  }
}

TEST_F(HeadlessDevice, RecordsQuitAndScreenRequests) {
  EXPECT_FALSE(device.closeRequested());
  device.closeGame();
  EXPECT_TRUE(device.closeRequested());
  device.keepScreenAwake(false);
  EXPECT_FALSE(device.screenKeptAwake());
}

}  // namespace
