/*
 * Disables the item handlers while a reward plays, until release or a timeout.
 */
#include "episodes/reward_hold.hpp"

namespace episodes {

void RewardHold::hold() {
  holding_ = true;
  setItemsTappable(false);
  startRoutine(releaseLater(++turn_));
}

void RewardHold::release() {
  holding_ = false;
  setItemsTappable(true);
}

engine::Routine RewardHold::releaseLater(unsigned turn) {
  co_await engine::waitSeconds(longestReward);
  // After a second hold, the first timer compares turn 1 with turn_ 2 and does nothing.
  if (holding_ && turn == turn_) release();
}

void RewardHold::setItemsTappable(bool tappable) {
  for (const auto& item : items) {
    if (ItemActivity* activity = item.get()) activity->setEnabled(tappable);
  }
}

}  // namespace episodes
