// Link buttons: only links to the game's own hosts reach the device's browser, and a refused
// link leaves one debug line that does not repeat it.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/link_filter.hpp"
#include "shell/open_links.hpp"
#include "tests/shell/shell_fixture.hpp"
#include "tests/support/quiet_log.hpp"

namespace shell::testing {
namespace {

class Links : public ShellFixture {
protected:
  OpenLinks& links = make("Links").addBehaviour<OpenLinks>();
  Links() {
    engine::setLinkHosts({"example.com"});
    settle();
  }
};

TEST_F(Links, LinksToTheGamesHostsOpenWhole) {
  for (const std::string_view link :
       {"https://example.com/tweeko/privacy", "HTTPS://Example.COM/Tweeko", "https://example.com/?page=help#top",
        "https://example.com/zq?a=1&b=(2)*3;c='d'"}) {
    SCOPED_TRACE(link);
    device.openedLinks.clear();
    links.openingURL(link);
    ASSERT_EQ(device.openedLinks.size(), 1U);
    EXPECT_EQ(device.openedLinks.front(), link);
  }
}

// Each link carries a marker that must never show in the log.
TEST_F(Links, ARefusedLinkOpensNothingAndLogsOneLineWithoutIt) {
  for (const std::string_view link :
       {"https://example.com/zq9|reboot", "http://example.com/zq9?a=1&b=2", "https://zq9.example.net/",
        "javascript:zq9", "-https://example.com/zq9", "https://example.com/zq9\n", "file:///zq9",
        "https://zq9@example.com/", "https://[::1]/zq9"}) {
    SCOPED_TRACE(link);
    support::clearLoggedLines();
    links.openingURL(link);
    EXPECT_TRUE(device.openedLinks.empty());
    ASSERT_EQ(support::loggedLines().size(), 1U);
    EXPECT_TRUE(support::logged("link button: nothing opens"));
    EXPECT_FALSE(support::logged("zq9"));
  }
}

}  // namespace
}  // namespace shell::testing
