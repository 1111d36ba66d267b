#include "shell/open_links.hpp"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/device.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"

namespace shell {
namespace {

constexpr std::size_t kLongestLink = 2048;
constexpr std::string_view kSchemeEnd = "://";

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool equalsIgnoringCase(std::string_view text, std::string_view lower) {
  return text.size() == lower.size() && std::equal(text.begin(), text.end(), lower.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// What may follow the host: the unreserved, reserved and percent characters of an address.
bool isAddressCharacter(char c) {
  if (isAsciiLetter(c) || isDigit(c)) return true;
  constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=%";
  return kAllowed.find(c) != std::string_view::npos;
}

bool isHostCharacter(char c) { return isAsciiLetter(c) || isDigit(c) || c == '-' || c == '.'; }

bool isValidAuthority(std::string_view authority) {
  const std::size_t colon = authority.find(':');
  const std::string_view host = authority.substr(0, colon);
  if (host.empty() || !std::all_of(host.begin(), host.end(), isHostCharacter)) return false;
  if (colon == std::string_view::npos) return true;
  const std::string_view port = authority.substr(colon + 1);
  return !port.empty() && port.size() <= 5 && std::all_of(port.begin(), port.end(), isDigit);
}

}  // namespace

bool isWebAddress(std::string_view link) {
  if (link.empty() || link.size() > kLongestLink) return false;
  const std::size_t schemeEnd = link.find(kSchemeEnd);
  if (schemeEnd == std::string_view::npos) return false;
  const std::string_view scheme = link.substr(0, schemeEnd);
  if (!equalsIgnoringCase(scheme, "http") && !equalsIgnoringCase(scheme, "https")) return false;

  const std::string_view rest = link.substr(schemeEnd + kSchemeEnd.size());
  const std::size_t authorityEnd = rest.find_first_of("/?#");
  if (!isValidAuthority(rest.substr(0, authorityEnd))) return false;
  const std::string_view tail = authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
  return std::all_of(tail.begin(), tail.end(), isAddressCharacter);
}

void OpenLinks::openingURL(std::string_view link) {
  if (!isWebAddress(link)) {
    // The link itself is not repeated: it may hold anything.
    engine::debugLog("link button: the link is not an absolute http or https address; nothing opens");
    return;
  }
  world().device().openLink(link);
}

}  // namespace shell
