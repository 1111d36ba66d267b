#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The hosts the game's outward links may lead to, and the only ones: the publisher's link list
// names them and the game hands them over as it starts (shell/link_list.hpp). The parents' area's
// link buttons and the device's own check both read this one list, so a link cannot pass one
// check and fail the other; it sits here because the device may not depend on the game's folders.
// Until the list is handed over no link opens.
void setLinkHosts(std::vector<std::string> hosts);
[[nodiscard]] std::span<const std::string> linkHosts();

// No page of ours needs a longer link, and browsers cut long ones in different places.
inline constexpr std::size_t kLongestLink = 2048;

// Why a link may not be handed to the browser, or `Openable`.
enum class LinkVerdict {
  Openable,
  Empty,
  TooLong,
  UnsafeCharacter,  // a control, a space or a byte outside ASCII
  NotWebAddress,    // not "https://" (any case) at the start
  UserInfo,
  IpLiteral,
  BadHost,
  BadPort,
  HostNotAllowed,
  BadPath,  // a character an address may not carry after its host, or a broken percent escape
};

// Checks a link against the hosts it may lead to (compared without regard to case). What opens is
// every well-formed absolute https address (RFC 3986) of at most `kLongestLink` characters whose
// host is a listed host name: an optional port from 1 to 65535 (or an empty one), then a path,
// query and fragment of unreserved characters, sub-delimiters ("!$&'()*+,;="), ":", "@", "/",
// "?", percent escapes and one "#". No user name, no IP literal, nothing else. The link is handed
// to the browser's opener as one argument and never seen by a shell (platform/sdl/sdl_device.*),
// so the characters an address may carry are safe to pass.
[[nodiscard]] LinkVerdict checkLink(std::string_view link, std::span<const std::string> allowedHosts);
// Against the run's hosts (`linkHosts`).
[[nodiscard]] LinkVerdict checkLink(std::string_view link);

// Whether `host` is a host name as the link list may name one: dot-separated labels of letters,
// digits and inner hyphens.
[[nodiscard]] bool isHostName(std::string_view host);

// A fixed text for the debug log; it never repeats the link, which may hold anything.
[[nodiscard]] std::string_view describe(LinkVerdict verdict);

}  // namespace engine
