#pragma once

#include "engine/behaviour.hpp"

namespace cubby {

// The episode's character presenter (on the object named "CakeColorChecker"). Fields and the
// rest come with the cubby behaviours; the gift receiver calls `getCharacter` after the cubby.
class ChangeCharacter final : public engine::Behaviour {
public:
  void getCharacter();
};

}  // namespace cubby
