/*
 * Checks that item activities stay disabled while a reward hold is on, and are enabled again
 * either by release or by a time-out of longestReward seconds. Scene time is stepped by hand, so
 * each test places its checks just before or after a limit.
 */
#include "episodes/reward_hold.hpp"

#include <gtest/gtest.h>

#include "tests/episodes/test_handles.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using episodes_test::handleTo;

class RewardHoldTest : public support::SceneFixture {
protected:
  RewardHoldTest() {
    hold.longestReward = 4.0f;
    for (std::size_t i = 0; i < hold.items.size(); ++i) {
      hold.items[i] = handleTo<episodes::ItemActivity>(make("Item").addBehaviour<episodes::CakeActivity>());
    }
    settle();
  }

  [[nodiscard]] int tappableItems() const {
    int count = 0;
    for (const auto& item : hold.items) count += item.get()->enabled() ? 1 : 0;
    return count;
  }

  episodes::RewardHold& hold = make("RewardHold").addBehaviour<episodes::RewardHold>();
};

TEST_F(RewardHoldTest, ItemsWaitUntilTheRewardHasShown) {
  hold.hold();
  EXPECT_EQ(tappableItems(), 0);
  advance(1.0f);
  hold.release();
  EXPECT_EQ(tappableItems(), 6);
}

TEST_F(RewardHoldTest, ARewardThatNeverComesLetsTheItemsGoAfterTheLongestOne) {
  hold.hold();
  advance(3.9f);
  EXPECT_EQ(tappableItems(), 0);
  advance(0.2f);
  EXPECT_EQ(tappableItems(), 6);
}

TEST_F(RewardHoldTest, AnEarlierHoldsTimeOutNeverCutsALaterHoldShort) {
  hold.hold();
  advance(1.0f);
  hold.release();
  advance(2.0f);
  hold.hold();  // the next reward, 3 s after the first began
  // That is 4.5 s since the first hold, past its 4 s limit, but only 1.5 s since the second; the
  // next 3 s take the second hold past its own limit.
  advance(1.5f);
  EXPECT_EQ(tappableItems(), 0) << "the first hold's time-out has passed, the second's has not";
  advance(3.0f);
  EXPECT_EQ(tappableItems(), 6);
}

}  // namespace
