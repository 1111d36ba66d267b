#pragma once

#include <array>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"

namespace cubby {

// The episode presenter's mouth selector: only the selected character's mouth shows, and with
// the astronaut prop (prop 2) its second mouth as well.
class WhichTweekoNeeds final : public engine::Behaviour {
public:
  // Per character: [0] the mouth, [1] the second mouth.
  using Mouths = std::array<engine::Handle<engine::GameObject>, 2>;

  Mouths dlMouth;
  Mouths kivMouth;
  Mouths tobuMouth;
  Mouths mipaMouth;

  void whichMouth();

protected:
  void onEnable() override;
};

}  // namespace cubby
