#pragma once

#include <string_view>

#include "engine/behaviour.hpp"

namespace cubby {

// The cubby's tab bar. Fields and the slot operations come with the cubby behaviours; a gift
// box's tap routine calls `WhichPanelShoudAppear` with the gift kind.
class ButtonColor final : public engine::Behaviour {
public:
  void WhichPanelShoudAppear(std::string_view vechicleOrProp);
};

}  // namespace cubby
