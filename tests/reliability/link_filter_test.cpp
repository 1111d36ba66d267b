// Whatever a link button carries, only a plain web address reaches the browser: thousands of
// random links built from schemes, hosts and the characters a command line or a browser would
// act on, and every one that gets through is checked.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <string_view>

#include "engine/link_filter.hpp"
#include "shell/open_links.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

class LinkFilter : public support::SceneFixture {
protected:
  shell::OpenLinks& links = make("Links").addBehaviour<shell::OpenLinks>();
  LinkFilter() {
    engine::setLinkHosts({"example.com"});
    settle();
  }
};

std::string randomLink(std::mt19937& random) {
  static constexpr std::string_view kStarts[] = {"https://", "http://", "HTTPS://", "-https://", "file://",
                                                 "javascript:", "//", " https://", "https:", "", "\thttp://"};
  static constexpr std::string_view kPieces[] = {
      "example.com", "/", "privacy", "?a=1", "#top", "-", "--new-window", " ", "\t", "\n", "\r", "\x7f",
      "\x01",        "\"", "'", "`", "$(", ")", ";", "&", "|", "<", ">", "\\", "%0a", "%00", "@", ":8080",
      "\xC3\xA9",    "..", "*", "{", "}", "^", "~", "!"};
  std::string link(kStarts[random() % std::size(kStarts)]);
  const int pieces = static_cast<int>(random() % 6);
  for (int i = 0; i < pieces; ++i) link += kPieces[random() % std::size(kPieces)];
  return link;
}

bool startsWithWebScheme(std::string_view link) {
  std::string head(link.substr(0, 8));
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
  return head.starts_with("https://");
}

// A web address and nothing else: nothing a browser's command line could take for an option, no
// character an address never carries, no byte outside printable ASCII. (What a shell would act on
// may stand in an address: no shell ever sees one.)
bool isPlainAddress(std::string_view link) {
  if (!startsWithWebScheme(link)) return false;
  constexpr std::string_view kNever = " \"<>\\^`{|}";
  return std::all_of(link.begin(), link.end(), [&](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7f && kNever.find(c) == std::string_view::npos;
  });
}

TEST_F(LinkFilter, OnlyPlainWebAddressesReachTheBrowser) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int opened = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string link = randomLink(random);
    device.openedLinks.clear();
    links.openingURL(link);
    if (device.openedLinks.empty()) continue;
    ++opened;
    ASSERT_EQ(device.openedLinks.size(), 1u);
    ASSERT_EQ(device.openedLinks.front(), link) << "the link reaches the browser as it was given, whole";
    ASSERT_TRUE(isPlainAddress(link)) << link;
  }
  EXPECT_GT(opened, 0) << "no random link was a web address";
}

}  // namespace
