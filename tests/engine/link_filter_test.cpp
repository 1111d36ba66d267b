// The one check every outward link passes before a browser sees it: which links open, and why
// each of the others is refused.

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/link_filter.hpp"

namespace engine {
namespace {

// Hosts of the table's own, so that the cases do not change when the game's list does.
const std::array<std::string, 2> kHosts{"example.com", "parents.example.org"};

struct LinkCase {
  std::string link;
  LinkVerdict verdict;
};

void PrintTo(const LinkCase& linkCase, std::ostream* out) { *out << '"' << linkCase.link << '"'; }

class LinkTable : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkTable, GivesTheVerdict) {
  EXPECT_EQ(checkLink(GetParam().link, kHosts), GetParam().verdict) << describe(checkLink(GetParam().link, kHosts));
}

INSTANTIATE_TEST_SUITE_P(Opens, LinkTable,
                         ::testing::Values(LinkCase{"https://example.com", LinkVerdict::Openable},
                                           LinkCase{"https://example.com/", LinkVerdict::Openable},
                                           LinkCase{"HTTPS://Example.COM/Tweeko/Privacy", LinkVerdict::Openable},
                                           LinkCase{"https://parents.example.org:8443/terms?lang=en+v=2#top",
                                                    LinkVerdict::Openable},
                                           LinkCase{"https://example.com:1/a%20b/c-d_e~f.g!h,i=j:k@l",
                                                    LinkVerdict::Openable},
                                           LinkCase{"https://example.com?q", LinkVerdict::Openable},
                                           LinkCase{"https://example.com#/a?b", LinkVerdict::Openable},
                                           LinkCase{"https://example.com/" + std::string(2028, 'a'),
                                                    LinkVerdict::Openable},
                                           // Every sub-delimiter an address may carry after its host.
                                           LinkCase{"https://example.com/?a=1&b=2", LinkVerdict::Openable},
                                           LinkCase{"https://example.com/wiki/Tweeko_(game)", LinkVerdict::Openable},
                                           LinkCase{"https://example.com/it's/*/a;b/$5!", LinkVerdict::Openable},
                                           LinkCase{"https://example.com/p?q=(1)*2&r='s';t=$u#(f)&g",
                                                    LinkVerdict::Openable},
                                           LinkCase{"https://example.com:/empty-port", LinkVerdict::Openable},
                                           LinkCase{"https://example.com/--help", LinkVerdict::Openable},
                                           LinkCase{"https://example.com/%0a%3B", LinkVerdict::Openable}));

INSTANTIATE_TEST_SUITE_P(
    RefusedAsAWhole, LinkTable,
    ::testing::Values(LinkCase{"", LinkVerdict::Empty},
                      LinkCase{"https://example.com/" + std::string(2029, 'a'), LinkVerdict::TooLong},
                      LinkCase{" https://example.com", LinkVerdict::UnsafeCharacter},
                      LinkCase{"https://example.com/a b", LinkVerdict::UnsafeCharacter},
                      LinkCase{"https://example.com/\t", LinkVerdict::UnsafeCharacter},
                      LinkCase{"https://example.com/\n", LinkVerdict::UnsafeCharacter},
                      LinkCase{std::string("https://example.com/\0x", 22), LinkVerdict::UnsafeCharacter},
                      LinkCase{"https://example.com/\x7f", LinkVerdict::UnsafeCharacter},
                      LinkCase{"https://example.com/caf\xc3\xa9", LinkVerdict::UnsafeCharacter},
                      LinkCase{"https://ex\xc3\xa4mple.com", LinkVerdict::UnsafeCharacter},
                      LinkCase{"; rm -rf /", LinkVerdict::UnsafeCharacter}));

INSTANTIATE_TEST_SUITE_P(
    RefusedForTheirAddress, LinkTable,
    ::testing::Values(LinkCase{"example.com", LinkVerdict::NotWebAddress},
                      LinkCase{"http://example.com/", LinkVerdict::NotWebAddress},
                      LinkCase{"-https://example.com", LinkVerdict::NotWebAddress},
                      LinkCase{"--new-window", LinkVerdict::NotWebAddress},
                      LinkCase{"/privacy", LinkVerdict::NotWebAddress},
                      LinkCase{"//example.com", LinkVerdict::NotWebAddress},
                      LinkCase{"http:example.com", LinkVerdict::NotWebAddress},
                      LinkCase{"https:/example.com", LinkVerdict::NotWebAddress},
                      LinkCase{"ftp://example.com", LinkVerdict::NotWebAddress},
                      LinkCase{"file:///etc/passwd", LinkVerdict::NotWebAddress},
                      LinkCase{"javascript:alert(1)//https://example.com", LinkVerdict::NotWebAddress},
                      LinkCase{"javascript://example.com/%0aalert%281%29", LinkVerdict::NotWebAddress},
                      LinkCase{"javascript://example.com/", LinkVerdict::NotWebAddress},
                      LinkCase{"mailto:parents@example.com", LinkVerdict::NotWebAddress},
                      LinkCase{"intent://scan#Intent", LinkVerdict::NotWebAddress},
                      LinkCase{"httpss://example.com", LinkVerdict::NotWebAddress},
                      LinkCase{"https://user@example.com", LinkVerdict::UserInfo},
                      LinkCase{"https://example.com@evil.example.net", LinkVerdict::UserInfo},
                      LinkCase{"https://user:secret@example.com/", LinkVerdict::UserInfo},
                      LinkCase{"https://example.com\\@evil.example.net", LinkVerdict::UserInfo},
                      LinkCase{"https://[::1]/", LinkVerdict::IpLiteral},
                      LinkCase{"https://[2001:db8::1]:443/", LinkVerdict::IpLiteral},
                      LinkCase{"https://", LinkVerdict::BadHost},
                      LinkCase{"https:///path", LinkVerdict::BadHost},
                      LinkCase{"https://example..com", LinkVerdict::BadHost},
                      LinkCase{"https://example.com.", LinkVerdict::BadHost},
                      LinkCase{"https://-example.com", LinkVerdict::BadHost},
                      LinkCase{"https://exa_mple.com", LinkVerdict::BadHost},
                      LinkCase{"https://example.com:0", LinkVerdict::BadPort},
                      LinkCase{"https://example.com:65536", LinkVerdict::BadPort},
                      LinkCase{"https://example.com:99999999999999999999", LinkVerdict::BadPort},
                      LinkCase{"https://example.com:80a", LinkVerdict::BadPort},
                      LinkCase{"https://example.com:+80", LinkVerdict::BadPort},
                      LinkCase{"https://example.com:443:443", LinkVerdict::BadPort},
                      LinkCase{"https://example.net/", LinkVerdict::HostNotAllowed},
                      LinkCase{"https://www.example.com/", LinkVerdict::HostNotAllowed},
                      LinkCase{"https://example.com.evil.example.net/", LinkVerdict::HostNotAllowed},
                      LinkCase{"https://evilexample.com/", LinkVerdict::HostNotAllowed},
                      LinkCase{"https://example.org/", LinkVerdict::HostNotAllowed},
                      LinkCase{"https://127.0.0.1/", LinkVerdict::HostNotAllowed},
                      LinkCase{"https://example.com/{x}", LinkVerdict::BadPath},
                      LinkCase{"https://example.com/\"x\"", LinkVerdict::BadPath},
                      LinkCase{"https://example.com/`id`", LinkVerdict::BadPath},
                      LinkCase{"https://example.com/a|b", LinkVerdict::BadPath},
                      LinkCase{"https://example.com/<b>", LinkVerdict::BadPath},
                      LinkCase{"https://example.com/a\\b", LinkVerdict::BadPath},
                      LinkCase{"https://example.com/a^b", LinkVerdict::BadPath},
                      LinkCase{"https://example.com/[x]", LinkVerdict::BadPath},
                      LinkCase{"https://example.com/#a#b", LinkVerdict::BadPath},
                      LinkCase{"https://example.com/%", LinkVerdict::BadPath},
                      LinkCase{"https://example.com/%4", LinkVerdict::BadPath},
                      LinkCase{"https://example.com/%zz", LinkVerdict::BadPath}));

TEST(LinkHosts, NoLinkOpensUntilTheRunsHostsAreHandedOver) {
  const std::vector<std::string> before(linkHosts().begin(), linkHosts().end());
  setLinkHosts({});
  EXPECT_EQ(checkLink("https://example.com/"), LinkVerdict::HostNotAllowed);
  setLinkHosts({"example.com"});
  EXPECT_EQ(checkLink("https://Example.com/"), LinkVerdict::Openable);
  EXPECT_EQ(checkLink("https://example.org/"), LinkVerdict::HostNotAllowed);
  setLinkHosts(before);
}

}  // namespace
}  // namespace engine
