/*
 * Carries out what a game asks of the device: keeping the screen on, closing, and opening a web
 * link. Screen and link requests are recorded in every mode, but SDL is called for them only in
 * Mode::Window. A link must first pass isOpenableLink, which cuts it into scheme, authority and
 * tail and checks each in turn.
 */
#include "platform/sdl_device.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/log.hpp"
#include "engine/progress_store.hpp"

namespace platform {
namespace {

constexpr std::string_view kSchemeEnd = "://";
constexpr std::size_t kLongestLink = 2048;

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts are needed because std::tolower is undefined for a negative char, which a
           // non-ASCII byte can be.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool isHostCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-';
}

// A host with an optional port; no user name (an "@" is refused with everything else).
bool isAuthority(std::string_view authority) {
  // Without a colon, find gives npos and substr takes the whole text as host. A bracketed IPv6
  // address is refused, since "[" is no host character.
  const std::size_t colon = authority.find(':');
  const std::string_view host = authority.substr(0, colon);
  if (host.empty() || !std::all_of(host.begin(), host.end(), isHostCharacter)) return false;
  if (colon == std::string_view::npos) return true;
  const std::string_view port = authority.substr(colon + 1);
  return !port.empty() && port.size() <= 5 &&
         std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

bool isTailCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u <= 0x20 || u >= 0x7f) return false;  // controls, space, non-ASCII
  return c != '"' && c != '\'' && c != '<' && c != '>' && c != '\\' && c != '`';
}

}  // namespace

bool isOpenableLink(std::string_view url) {
  if (url.empty() || url.size() > kLongestLink) return false;
  const std::size_t schemeEnd = url.find(kSchemeEnd);
  if (schemeEnd == std::string_view::npos) return false;
  const std::string_view scheme = url.substr(0, schemeEnd);
  if (!equalsIgnoringCase(scheme, "http") && !equalsIgnoringCase(scheme, "https")) return false;
  const std::string_view rest = url.substr(schemeEnd + kSchemeEnd.size());
  const std::size_t authorityEnd = rest.find_first_of("/?#");
  if (!isAuthority(rest.substr(0, authorityEnd))) return false;
  if (authorityEnd == std::string_view::npos) return true;
  const std::string_view tail = rest.substr(authorityEnd);
  return std::all_of(tail.begin(), tail.end(), isTailCharacter);
}

void SdlDevice::keepScreenAwake(bool awake) {
  screenKeptAwake_ = awake;
  if (mode_ != Mode::Window) return;
  if (awake) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

void SdlDevice::closeGame() {
  // What the game wrote is already on its way to disk; waiting for it here loses nothing.
  store_.flush();
  closeRequested_ = true;
}

void SdlDevice::openLink(std::string_view url) {
  if (!isOpenableLink(url)) {
    engine::debugLog("device: a link that is not an absolute http or https address was not opened");
    return;
  }
  // Recorded before the mode check, so links are kept without a window too. The stored string also
  // supplies the terminating zero that SDL_OpenURL needs and a string_view may lack.
  openedLinks_.emplace_back(url);
  if (mode_ != Mode::Window) return;
  if (SDL_OpenURL(openedLinks_.back().c_str()) != 0) {
    engine::debugLog(std::string("device: the browser could not be asked to open a link: ") + SDL_GetError());
  }
}

}  // namespace platform
