/*
 * Decides whether a link may open, and if not, names the first rule it breaks. checkLink works
 * from the outside in: length and bytes over the whole text, then the scheme, then the host and
 * port, and last the path, query and fragment. Each step relies on the ones before it, so their
 * order also fixes which verdict a link with several faults gets. The one-argument form compares
 * against a process-wide host list, which setLinkHosts has to fill first.
 */
#include "engine/link_filter.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

namespace engine {
namespace {

constexpr std::string_view kSchemeEnd = "://";
constexpr std::size_t kLongestHost = 253;
constexpr std::size_t kLongestLabel = 63;
constexpr unsigned kHighestPort = 65535;

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Folds ASCII only and ignores the locale, so a comparison gives the same answer on every device.
char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowered(x) == lowered(y); });
}

// Bytes no address carries anywhere: controls, space and anything outside ASCII. Checked over
// the whole link before it is read as an address.
bool isUnsafeCharacter(char c) {
  // Where char is signed, byte 0xC3 would be negative; the cast makes it 195, so the upper bound
  // catches it.
  const auto byte = static_cast<unsigned char>(c);
  return byte <= 0x20 || byte >= 0x7f;
}

// What may stand in a path, query or fragment besides percent escapes and the "#" that opens the
// fragment (RFC 3986: unreserved, sub-delimiters, ":", "@", and "/" and "?").
bool isPathCharacter(char c) {
  constexpr std::string_view kAllowed = "-._~!$&'()*+,;=:@/?";
  return isAsciiLetter(c) || isDigit(c) || kAllowed.find(c) != std::string_view::npos;
}

// Built on first use and empty until setLinkHosts runs; until then the one-argument checkLink
// finds no host allowed.
std::vector<std::string>& runHosts() {
  static std::vector<std::string> hosts;
  return hosts;
}

bool isLabel(std::string_view label) {
  return !label.empty() && label.size() <= kLongestLabel && label.front() != '-' && label.back() != '-' &&
         std::all_of(label.begin(), label.end(), [](char c) { return isAsciiLetter(c) || isDigit(c) || c == '-'; });
}

// An empty port is well-formed and means the scheme's own.
bool isPort(std::string_view port) {
  if (port.empty()) return true;
  unsigned value = 0;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
  // Each test catches something: "80x" stops before the end, a number too big for unsigned sets
  // the error, and "0" is below the range. Leading zeros pass, so "080" is 80.
  return std::all_of(port.begin(), port.end(), isDigit) && error == std::errc{} &&
         end == port.data() + port.size() && value >= 1 && value <= kHighestPort;
}

bool isAllowedHost(std::string_view host, std::span<const std::string> allowedHosts) {
  // Whole names are compared, so an entry "example.com" does not admit "play.example.com"; each
  // subdomain needs its own entry.
  return std::any_of(allowedHosts.begin(), allowedHosts.end(),
                     [host](const std::string& allowed) { return equalsIgnoringCase(host, allowed); });
}

// The part after "://" up to the path: a host with an optional port.
std::optional<LinkVerdict> authorityProblem(std::string_view authority,
                                            std::span<const std::string> allowedHosts) {
  if (authority.find('@') != std::string_view::npos) return LinkVerdict::UserInfo;
  // An IPv6 address has colons of its own, so it too must be caught before the split.
  if (authority.find_first_of("[]") != std::string_view::npos) return LinkVerdict::IpLiteral;
  const std::size_t colon = authority.find(':');
  // Without a colon the count is npos and the host is the whole authority.
  const std::string_view host = authority.substr(0, colon);
  if (!isHostName(host)) return LinkVerdict::BadHost;
  if (colon != std::string_view::npos && !isPort(authority.substr(colon + 1))) return LinkVerdict::BadPort;
  if (!isAllowedHost(host, allowedHosts)) return LinkVerdict::HostNotAllowed;
  return std::nullopt;
}

// The path, query and fragment: address characters, whole percent escapes, at most one "#".
bool isPathQueryAndFragment(std::string_view tail) {
  bool inFragment = false;
  for (std::size_t i = 0; i < tail.size(); ++i) {
    const char c = tail[i];
    if (c == '%') {
      // Both hex digits must lie inside the tail: "%2F" passes, while "%2" at the end and "%zz"
      // are refused.
      if (i + 2 >= tail.size() || !isHexDigit(tail[i + 1]) || !isHexDigit(tail[i + 2])) return false;
      i += 2;
    } else if (c == '#') {
      if (inFragment) return false;
      inFragment = true;
    } else if (!isPathCharacter(c)) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Replaces the whole list, which ends the life of any span linkHosts() returned earlier.
void setLinkHosts(std::vector<std::string> hosts) { runHosts() = std::move(hosts); }

std::span<const std::string> linkHosts() { return runHosts(); }

bool isHostName(std::string_view host) {
  if (host.empty() || host.size() > kLongestHost) return false;
  for (std::size_t start = 0;;) {
    const std::size_t dot = host.find('.', start);
    // For the last label dot is npos, and the huge count is cut to the text's end by substr. An
    // empty label fails, so "a..b" and a trailing dot are refused.
    if (!isLabel(host.substr(start, dot - start))) return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

LinkVerdict checkLink(std::string_view link) { return checkLink(link, linkHosts()); }

LinkVerdict checkLink(std::string_view link, std::span<const std::string> allowedHosts) {
  if (link.empty()) return LinkVerdict::Empty;
  if (link.size() > kLongestLink) return LinkVerdict::TooLong;
  if (std::any_of(link.begin(), link.end(), isUnsafeCharacter)) return LinkVerdict::UnsafeCharacter;

  const std::size_t schemeEnd = link.find(kSchemeEnd);
  if (schemeEnd == std::string_view::npos) return LinkVerdict::NotWebAddress;
  if (!equalsIgnoringCase(link.substr(0, schemeEnd), "https")) return LinkVerdict::NotWebAddress;

  const std::string_view rest = link.substr(schemeEnd + kSchemeEnd.size());
  const std::size_t authorityEnd = rest.find_first_of("/?#");
  if (const auto problem = authorityProblem(rest.substr(0, authorityEnd), allowedHosts)) return *problem;
  if (authorityEnd == std::string_view::npos) return LinkVerdict::Openable;
  return isPathQueryAndFragment(rest.substr(authorityEnd)) ? LinkVerdict::Openable : LinkVerdict::BadPath;
}

std::string_view describe(LinkVerdict verdict) {
  switch (verdict) {
    case LinkVerdict::Openable: return "the link may open";
    case LinkVerdict::Empty: return "the link is empty";
    case LinkVerdict::TooLong: return "the link is too long";
    case LinkVerdict::UnsafeCharacter: return "the link holds a space, a control or a non-ASCII character";
    case LinkVerdict::NotWebAddress: return "the link is not an absolute https address";
    case LinkVerdict::UserInfo: return "the link carries a user name";
    case LinkVerdict::IpLiteral: return "the link names its host by an IPv6 address";
    case LinkVerdict::BadHost: return "the link's host is not a host name";
    case LinkVerdict::BadPort: return "the link's port is not a number from 1 to 65535";
    case LinkVerdict::HostNotAllowed: return "the link's host is not one the game links to";
    case LinkVerdict::BadPath: return "the link holds a character no address carries after its host";
  }
  // Reached only by a value that is none of the enumerators above. All the texts are literals, so
  // the returned view stays valid.
  return "the link was refused";
}

}  // namespace engine
