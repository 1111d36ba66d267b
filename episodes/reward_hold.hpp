#pragma once

#include <array>
#include <cstddef>

#include "engine/behaviour.hpp"
#include "engine/handle.hpp"
#include "engine/routine.hpp"
#include "episodes/item_activity.hpp"

namespace episodes {

// Holds the episode's items while a solved item's reward plays: from its final view until its
// blast has faded and the item is done, a tap on another item starts nothing, so the camera never
// leaves the blast and the back button of another puzzle never cancels it. Should the blast never
// come, the items are let go after `longestReward` seconds all the same.
class RewardHold final : public engine::Behaviour {
public:
  std::array<engine::Handle<ItemActivity>, 6> items;
  float longestReward = 0.0f;

  void hold();
  void release();
  [[nodiscard]] bool holding() const { return holding_; }

private:
  engine::Routine releaseLater(unsigned turn);
  void setItemsTappable(bool tappable);

  bool holding_ = false;
  unsigned turn_ = 0;  // which hold a pending release belongs to
};

}  // namespace episodes
