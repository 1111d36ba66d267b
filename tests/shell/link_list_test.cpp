// The publisher's link list: hosts and buttons read from one file, bad lines left out with a line
// in the debug log, and the game's own list whole.

#include "shell/link_list.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/link_filter.hpp"
#include "tests/support/quiet_log.hpp"

namespace shell {
namespace {

// Gives the link list parser short texts and checks which hosts and buttons it keeps and what it
// logs about the rest. A link is kept only if its host is listed, wherever in the text that host
// line stands. The last test reads the game's own list and passes its addresses to the link
// filter, which judges them by the hosts it has been given.
TEST(LinkList, ReadsHostsAndButtonsWhateverTheirOrder) {
  const LinkList list = parseLinkList(
      "# a comment\n"
      "\n"
      "link art/ui/a.svg | About us | https://parents.example.org/about?x=1&y=(2)\r\n"
      "  host   example.com  \n"
      "host parents.example.org\n"
      "link art/ui/b.png|Help|https://example.com/help\n");
  // Hosts keep the order of their lines and lose the spaces around them. The first link stands
  // above the line for its host, so links cannot be judged until the hosts have been collected.
  EXPECT_EQ(list.hosts, (std::vector<std::string>{"example.com", "parents.example.org"}));
  ASSERT_EQ(list.buttons.size(), 2u);
  EXPECT_EQ(list.buttons[0].picture, "art/ui/a.svg");
  EXPECT_EQ(list.buttons[0].label, "About us");
  // The query and its brackets survive whole, while the carriage return at the end of the line is
  // dropped.
  EXPECT_EQ(list.buttons[0].address, "https://parents.example.org/about?x=1&y=(2)");
  EXPECT_EQ(list.buttons[1].label, "Help");
}

TEST(LinkList, LeavesOutEachBadLineWithOneDebugLine) {
  struct Case {
    const char* line;
    const char* why;
  };
  const Case cases[] = {
      {"hots example.com", "an unknown word"},
      {"host exa mple.com", "not a host name"},
      {"host https://example.com", "an address for a host"},
      {"link art/ui/a.svg | Help", "a missing field"},
      {"link art/ui/a.svg | Help | https://zq9.example.net/", "a host not listed"},
      {"link art/ui/a.svg | Help | http://example.com/", "not https"},
      {"link art/ui/a.svg | Help | https://example.com/a b", "a space in the address"},
      {"link /etc/zq9.svg | Help | https://example.com/", "a picture outside art/"},
      {"link art/../../zq9.svg | Help | https://example.com/", "a way out of the assets"},
      {"link art/ui/a.gif | Help | https://example.com/", "not a picture the game draws"},
      {"link art/ui/a.svg |  | https://example.com/", "no label"},
      {"link art/ui/a.svg | A label far too long for a button | https://example.com/", "an over-long label"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Clearing in each round makes the count of one below belong to this case alone.
    support::clearLoggedLines();
    const LinkList list = parseLinkList(std::string("host example.com\n") + c.line + "\n");
    EXPECT_EQ(list.hosts.size(), 1u);
    EXPECT_TRUE(list.buttons.empty());
    ASSERT_EQ(support::loggedLines().size(), 1u);
    EXPECT_TRUE(support::logged("links: line 2 is left out"));
    EXPECT_FALSE(support::logged("zq9")) << "the line itself is not repeated";
  }
}

TEST(LinkList, TheGamesOwnListIsWholeAndHandsOverItsHosts) {
  support::clearLoggedLines();
  const LinkList& list = gameLinks();
  EXPECT_TRUE(support::loggedLines().empty()) << "every line of assets/links.txt is well formed";
  EXPECT_EQ(list.buttons.size(), 3u);
  for (const LinkButtonInfo& button : list.buttons) {
    SCOPED_TRACE(button.label);
    // The filter is passed nothing but the address, so an openable verdict depends on hosts it
    // already holds.
    EXPECT_EQ(engine::checkLink(button.address), engine::LinkVerdict::Openable);
  }
  // A file that cannot be read gives a list without buttons.
  EXPECT_EQ(readLinkList("/nonexistent/links.txt").buttons.size(), 0u);
}

}  // namespace
}  // namespace shell
