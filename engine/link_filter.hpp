#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace engine {

// The hosts the game's outward links may lead to, and the only ones. The parents' area's link
// buttons and the device's own check both read this one list, so a link cannot pass one check
// and fail the other; it sits here because the device may not depend on the game's folders. A
// new link of the parents' area to another host needs its host here.
inline constexpr std::array<std::string_view, 1> kLinkHosts{"example.com"};

// No page of ours needs a longer link, and browsers cut long ones in different places.
inline constexpr std::size_t kLongestLink = 2048;

// Why a link may not be handed to the browser, or `Openable`.
enum class LinkVerdict {
  Openable,
  Empty,
  TooLong,
  LeadingDash,      // a browser's command line would read it as an option
  UnsafeCharacter,  // a control, space, non-ASCII or shell character, or a backslash
  NotWebAddress,    // not "http://" or "https://" (any case) at the start
  UserInfo,
  IpLiteral,
  BadHost,
  BadPort,
  HostNotAllowed,
  BadPath,  // a character an address may not carry after its host, or a broken percent escape
};

// Checks a link against the hosts it may lead to (compared without regard to case). Only an
// absolute http or https address of at most `kLongestLink` characters opens: a listed host, an
// optional port from 1 to 65535, then an optional path, query and fragment of letters, digits,
// "-._~!+,=:@/?", percent escapes and one "#". Anything a shell, a terminal or a browser's command
// line would act on is refused, even though no shell ever sees the link.
[[nodiscard]] LinkVerdict checkLink(std::string_view link, std::span<const std::string_view> allowedHosts);

// A fixed text for the debug log; it never repeats the link, which may hold anything.
[[nodiscard]] std::string_view describe(LinkVerdict verdict);

}  // namespace engine
