#pragma once

#include <string_view>

#include "engine/behaviour.hpp"

namespace shell {

// Opens the outward links of the parents' area in the device's browser. Each link button passes
// its own link; the game keeps none of its own.
class OpenLinks final : public engine::Behaviour {
public:
  // Bound to link buttons. Only an absolute http or https address reaches the browser.
  void openingURL(std::string_view link);
};

// An absolute http or https address: the scheme (in any case), "://", a host of letters, digits,
// dots and hyphens with an optional port, then an optional path, query and fragment of the
// characters an address may carry. No spaces, control or non-ASCII characters, no user name.
[[nodiscard]] bool isWebAddress(std::string_view link);

}  // namespace shell
