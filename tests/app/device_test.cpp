// The device services: which links may reach the browser, and what the headless device records.
#include <gtest/gtest.h>

#include "engine/memory_progress_store.hpp"
#include "platform/sdl_device.hpp"
#include "tests/support/quiet_log.hpp"

namespace {

struct LinkCase {
  const char* url;
  bool openable;
};

class LinkFilter : public testing::TestWithParam<LinkCase> {};

TEST_P(LinkFilter, OnlyAbsoluteWebAddressesOpen) {
  EXPECT_EQ(platform::isOpenableLink(GetParam().url), GetParam().openable) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkFilter,
    testing::Values(LinkCase{"https://example.org", true}, LinkCase{"http://example.org/terms?a=1&b=2#top", true},
                    LinkCase{"HTTPS://Example.org:8443/path", true}, LinkCase{"https://a-b.c.d/x_y~z%20", true},
                    LinkCase{"", false}, LinkCase{"example.org", false}, LinkCase{"/etc/passwd", false},
                    LinkCase{"file:///etc/passwd", false}, LinkCase{"javascript:alert(1)", false},
                    LinkCase{"mailto:someone@example.org", false}, LinkCase{"ftp://example.org", false},
                    LinkCase{"https://", false}, LinkCase{"https:///path", false},
                    LinkCase{"https://user@example.org", false}, LinkCase{"https://example.org:", false},
                    LinkCase{"https://example.org:123456", false}, LinkCase{"https://exa mple.org", false},
                    LinkCase{"https://example.org/a b", false}, LinkCase{"https://example.org/\"; rm -rf ~", false},
                    LinkCase{"https://example.org/\n", false}, LinkCase{"https://example.org/caf\xc3\xa9", false},
                    LinkCase{"https://example.org/`id`", false}));

TEST(HeadlessDevice, RecordsRequestsAndOpensNothing) {
  engine::MemoryProgressStore store;
  platform::SdlDevice device(platform::SdlDevice::Mode::Headless, store);
  device.openLink("https://example.org/parents");
  device.openLink("file:///etc/passwd");
  EXPECT_EQ(device.openedLinks(), std::vector<std::string>{"https://example.org/parents"});
  EXPECT_TRUE(support::logged("not an absolute http or https address was not opened"));
  EXPECT_FALSE(support::logged("passwd")) << "a refused link is not repeated in the log";

  EXPECT_FALSE(device.closeRequested());
  device.closeGame();
  EXPECT_TRUE(device.closeRequested());
  device.keepScreenAwake(false);
  EXPECT_FALSE(device.screenKeptAwake());
}

}  // namespace
