#pragma once

#include <string_view>

#include "engine/behaviour.hpp"

namespace shell {

// Opens the outward links of the parents' area in the device's browser. Each link button passes
// its own link; the game keeps none of its own.
class OpenLinks final : public engine::Behaviour {
public:
  // Bound to link buttons. Only a well-formed https address to one of the game's link hosts
  // (`engine::linkHosts`) reaches the browser; anything else logs one line and opens nothing.
  void openingURL(std::string_view link);
};

}  // namespace shell
