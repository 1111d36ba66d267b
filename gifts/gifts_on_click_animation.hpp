#pragma once

#include <string_view>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/routine.hpp"

namespace gifts {

// One gift box of the overlay. A tap plays the box's sound and, two seconds later, opens the cubby
// on the panel of the gift's kind and records the box's gift as owned and the other box's gift
// as left behind, to be offered again at the next grant of that kind. Every tap runs on its own:
// two taps within the two seconds record both boxes, the later one's left-behind gift winning.
class GiftsOnClickAnimation final : public engine::Behaviour {
public:
  // The cubby's tab bar, which carries the tab colouring.
  engine::Handle<engine::GameObject> Panel;

  // Bound to the tap on the box.
  void OnTap();

private:
  engine::Routine WaitAndLoad();
  void openCubbyOn(std::string_view kindText);
  void recordTakenGift(std::string_view kindText);
};

}  // namespace gifts
