/*
 * Checks the rewards for done items: a vehicle box at the third and a prop box at the sixth, each
 * handed out once per episode. Most tests mark some items done in the store, solve one more and
 * let time run until the finished blast triggers the gift check; a few call the check directly.
 * The result shows in three places: the controller's count, the episode's milestone keys and the
 * box that the receiver opened. The count is taken afresh from the done keys at each check, which
 * is what makes replays and overlapping blasts harmless.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "episodes/episode_tables.hpp"
#include "gifts/gifts_receiver_box.hpp"
#include "tests/episodes/episode_scene.hpp"

namespace episodes_test {
namespace {

using model::Episode;
using model::ItemKind;
using model::Milestone;

// The gift check as the episodes run it: after every finished blast, through the blast's event.
class GiftMilestoneTest : public EpisodeScene {
protected:
  engine::GameObject& receiverObject = make("GiftsReceiver");
  gifts::GiftsReceiverBox& receiver = receiverObject.addBehaviour<gifts::GiftsReceiverBox>();
  engine::GameObject& giftBoxes = make("GiftBoxes");

  void SetUp() override {
    // The base set-up must run first, as it builds and wires the scene that the receiver joins.
    EpisodeScene::SetUp();
    receiverObject.setTag("Gifts");
    receiver.gifts = giftBoxes.handle();
    // The receiver opens the boxes by activating this object, so it has to start hidden for
    // takeOpenedBox() to notice.
    giftBoxes.setActive(false);
    settle();
  }

  // The kind of the box the receiver opened since the last look ("" when none), closing it again.
  std::string takeOpenedBox() {
    // The active state decides, not the stored kind: the key keeps its text from an earlier box
    // and would report that box again.
    if (!giftBoxes.activeSelf()) return "";
    giftBoxes.setActive(false);
    return store.getString(model::keys::VEHICLEORPROP);
  }

  // Writes the same text a finished blast leaves, but runs no check, so the controller's count
  // does not change yet.
  void markDone(Episode episode, std::initializer_list<ItemKind> kinds) {
    for (ItemKind kind : kinds) store.setString(model::itemDoneKey(episode, kind), "DONE");
  }
  // Snaps the item's last piece; its blast finishes 1 s + item time + blast time later.
  void solve(Episode episode, ItemKind kind) {
    // The controller closes the turn on its next frame, so time must move on before anything
    // happens.
    store.setString(model::itemKindInfo(kind).flagKey, "YES");
    store.setInt(model::itemKindInfo(kind).counterKey, episodes::pieceCount(episode, kind));
  }
  // The fallback "absent" tells a key that was never written from a stored "NO".
  [[nodiscard]] std::string milestone(Episode episode, Milestone which) const {
    return store.getString(model::milestoneKey(episode, which), "absent");
  }

  // 1 + 2 + 0.5 + 0.1 = 3.6 s, where the last 0.1 s is margin. Holds only for controllers added
  // with the default item time of 2 s.
  static constexpr float kTurn = 1.0f + 2.0f + kDisAppearTime + 0.1f;  // completion to gift check
};

TEST_F(GiftMilestoneTest, TheThirdDoneItemHandsOutTheVehicleBoxInEveryEpisode) {
  for (Episode episode : kAllEpisodes) {
    SCOPED_TRACE(codeOf(episode));
    episodes::EpisodeEvents& controller = addController(episode);
    markDone(episode, {ItemKind::Fork, ItemKind::Hat});  // done on an earlier visit
    solve(episode, ItemKind::Vehicle);
    advance(kTurn);
    EXPECT_EQ(controller.numberOfItemsOpened, 3);
    EXPECT_EQ(milestone(episode, Milestone::ThreeItems), "YES");
    EXPECT_EQ(milestone(episode, Milestone::SixItems), "absent");
    EXPECT_EQ(takeOpenedBox(), "VEHICLE");
    // The next episode's solve() writes the same flag and counter keys, so this controller has to
    // be gone by then.
    world.destroy(controller.gameObject());
    step();
  }
}

TEST_F(GiftMilestoneTest, TheSixthDoneItemHandsOutThePropBox) {
  auto& controller = addController(Episode::WhenWingsFly);
  // Puts the episode in the state after its first box, leaving only the sixth item's reward open.
  store.setString("3ITEMSOPENED_WF", "YES");
  markDone(Episode::WhenWingsFly, {ItemKind::Cake, ItemKind::Fork, ItemKind::Spoon, ItemKind::Hat, ItemKind::Vehicle});
  solve(Episode::WhenWingsFly, ItemKind::Gift);
  advance(kTurn);
  EXPECT_EQ(controller.numberOfItemsOpened, 6);
  EXPECT_EQ(milestone(Episode::WhenWingsFly, Milestone::SixItems), "YES");
  EXPECT_EQ(takeOpenedBox(), "PROP");
}

TEST_F(GiftMilestoneTest, AWholeEpisodeHandsOutAVehicleAtThreeAndAPropAtSix) {
  addController(Episode::JetPlate);
  std::vector<std::string> boxes;
  for (ItemKind kind : kAllItems) {
    solve(Episode::JetPlate, kind);
    advance(kTurn);
    boxes.push_back(takeOpenedBox());
  }
  // One entry per turn in the order of kAllItems: the gift is the third item done and the vehicle
  // the sixth.
  EXPECT_EQ(boxes, (std::vector<std::string>{"", "", "VEHICLE", "", "", "PROP"}));
  // Replaying after both boxes opens nothing more.
  solve(Episode::JetPlate, ItemKind::Hat);
  advance(kTurn);
  EXPECT_EQ(takeOpenedBox(), "");
}

TEST_F(GiftMilestoneTest, ReplayingADoneItemChangesNoCountAndOpensNoSecondBox) {
  auto& controller = addController(Episode::Birthday);
  store.setString("3ITEMSOPENED_BA", "YES");
  markDone(Episode::Birthday, {ItemKind::Cake, ItemKind::Fork, ItemKind::Gift});
  for (int replay = 0; replay < 3; ++replay) {
    solve(Episode::Birthday, ItemKind::Cake);
    advance(kTurn);
    // Each completion sets the count to 0 and the check finds the same three done keys again, so
    // it returns to 3.
    EXPECT_EQ(controller.numberOfItemsOpened, 3);
  }
  EXPECT_EQ(store.getString("CAKE"), "DONE");
  EXPECT_EQ(milestone(Episode::Birthday, Milestone::SixItems), "absent");
  EXPECT_EQ(takeOpenedBox(), "");
}

TEST_F(GiftMilestoneTest, TwoBlastsFinishingTogetherCountEachItemOnce) {
  // Four done, two more finishing with no completion between their gift checks.
  auto& controller = addController(Episode::BaseBall);
  store.setString("3ITEMSOPENED_BB", "YES");
  markDone(Episode::BaseBall, {ItemKind::Cake, ItemKind::Fork, ItemKind::Gift, ItemKind::Spoon});
  solve(Episode::BaseBall, ItemKind::Hat);
  // The hat completes now and finishes at 3.5 s. The vehicle completes about 0.5 s later, so its
  // check comes near 4 s; the looks at 3.6 s and 4.1 s fall on either side of it.
  step();
  advance(0.5f);
  solve(Episode::BaseBall, ItemKind::Vehicle);
  advance(3.1f);
  EXPECT_EQ(store.getString("BHAT"), "DONE");
  EXPECT_FALSE(store.hasKey("BVEHICLE"));
  EXPECT_EQ(controller.numberOfItemsOpened, 5);
  EXPECT_EQ(milestone(Episode::BaseBall, Milestone::SixItems), "absent");
  advance(0.5f);
  EXPECT_EQ(store.getString("BVEHICLE"), "DONE");
  // A check that added to the earlier count would arrive at 5 + 6 = 11 here.
  EXPECT_EQ(controller.numberOfItemsOpened, 6);
  EXPECT_EQ(milestone(Episode::BaseBall, Milestone::SixItems), "YES");
  EXPECT_EQ(takeOpenedBox(), "PROP");
}

TEST_F(GiftMilestoneTest, ChecksRunDirectlyGiveTheSameCountHoweverOftenTheyRun) {
  auto& controller = addController(Episode::JetPlate);
  store.setString("3ITEMSOPENED_JP", "YES");
  markDone(Episode::JetPlate, {ItemKind::Cake, ItemKind::Gift, ItemKind::Hat});
  // No completion resets the count between these calls; adding up would give 12 instead of 3.
  for (int check = 0; check < 4; ++check) runGiftCheck(controller);
  EXPECT_EQ(controller.numberOfItemsOpened, 3);
}

TEST_F(GiftMilestoneTest, OnlyExactlyDoneCountsAndOnlyAStoredNoOrNothingOpensAMilestone) {
  auto& controller = addController(Episode::SpaceSoup);
  markDone(Episode::SpaceSoup, {ItemKind::Cake, ItemKind::Fork});
  // Lower case does not match "DONE", and the birthday's key has no episode letter in front, so
  // the count stays at 2.
  store.setString("SGIFT", "done");
  store.setString("GIFT", "DONE");  // the birthday's gift, not this episode's
  runGiftCheck(controller);
  EXPECT_EQ(controller.numberOfItemsOpened, 2);

  // A stored "NO" is treated like a missing key: the third done item turns it into "YES".
  store.setString("3ITEMSOPENED_SS", "NO");
  store.setString("SGIFT", "DONE");
  runGiftCheck(controller);
  EXPECT_EQ(milestone(Episode::SpaceSoup, Milestone::ThreeItems), "YES");

  // Any other text blocks the milestone and is left as it is, even with three items done.
  store.setString("3ITEMSOPENED_WW", "maybe");
  auto& whale = addController(Episode::WhaleWatching);
  markDone(Episode::WhaleWatching, {ItemKind::Cake, ItemKind::Fork, ItemKind::Gift});
  runGiftCheck(whale);
  EXPECT_EQ(milestone(Episode::WhaleWatching, Milestone::ThreeItems), "maybe");
}

TEST_F(GiftMilestoneTest, WithoutAGiftReceiverTheMilestoneIsStillStoredWithOneLine) {
  // With the receiver inactive no box can open, yet the milestone is stored all the same.
  receiverObject.setActive(false);
  auto& controller = addController(Episode::Birthday);
  markDone(Episode::Birthday, {ItemKind::Cake, ItemKind::Fork, ItemKind::Gift});
  runGiftCheck(controller);
  EXPECT_EQ(milestone(Episode::Birthday, Milestone::ThreeItems), "YES");
  EXPECT_TRUE(support::logged("Gifts"));
}

}  // namespace
}  // namespace episodes_test
