#pragma once

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"

namespace home {

// A hint that can be tapped once: the tap removes it, hides `DL` and opens the cake's puzzle.
class ButtonClicks final : public engine::Behaviour {
public:
  engine::Handle<engine::GameObject> DL;  // hidden by the tap

protected:
  void onPress() override;
};

}  // namespace home
