// Link buttons: only absolute web addresses reach the device's browser.

#include <gtest/gtest.h>

#include <string>
#include <initializer_list>
#include <string_view>

#include "shell/open_links.hpp"
#include "tests/shell/shell_fixture.hpp"
#include "tests/support/quiet_log.hpp"

namespace shell::testing {
namespace {

class Links : public ShellFixture {
protected:
  OpenLinks& links = make("Links").addBehaviour<OpenLinks>();
  Links() { settle(); }
};

TEST_F(Links, AbsoluteWebAddressesOpenInTheBrowser) {
  for (std::string_view link : {"https://example.com", "http://example.com/", "HTTPS://Example.COM/Privacy",
                                "https://www.example.org:8443/terms?lang=en&v=2#top",
                                "https://example.com/a%20b/(c)", "https://sub-domain.example.co.uk/x-y_z~"}) {
    SCOPED_TRACE(link);
    device.openedLinks.clear();
    links.openingURL(link);
    ASSERT_EQ(device.openedLinks.size(), 1U);
    EXPECT_EQ(device.openedLinks.front(), link);
  }
}

TEST_F(Links, AnythingElseIsRefusedWithADebugLine) {
  const std::string tooLong = "https://example.com/" + std::string(3000, 'a');
  for (std::string_view link : std::initializer_list<std::string_view>{"", "example.com", "/privacy", "//example.com", "ftp://example.com",
                                "file:///etc/passwd", "javascript:alert(1)", "intent://scan#Intent;end",
                                "mailto:parents@example.com", "https://", "https:///path", "https://exa mple.com",
                                "https://example.com/a b", "https://example.com/\n", "https://example.com/\"x\"",
                                "https://user@example.com", "https://example.com:", "https://example.com:80a",
                                "https://exämple.com", "https://example.com/\\..", "http:example.com",
                                "; rm -rf /", tooLong}) {
    SCOPED_TRACE(link);
    support::clearLoggedLines();
    links.openingURL(link);
    EXPECT_TRUE(device.openedLinks.empty());
    EXPECT_TRUE(support::logged("not an absolute http or https address"));
  }
}

}  // namespace
}  // namespace shell::testing
