/*
 * Checks what a tap on a gift box records and when. The sound starts at once; two seconds later
 * the gift is stored as owned, the other gift as left behind, and the cubby opens on the tab of
 * the stored kind. The taken gift is read from the picture on the tapped box, but the one left
 * behind from the stored name of the other box, so the tests can spoil each on its own.
 */
#include <string>

#include "tests/gifts/gifts_scene.hpp"
#include "tests/support/quiet_log.hpp"

namespace gifts::testing {
namespace {

// A grant as the picking leaves it: the first box shows gift 4 of the kind, the second gift 2.
class GiftBoxTapTest : public GiftsScene, public ::testing::WithParamInterface<const char*> {
protected:
  std::string kind = GetParam();

  void SetUp() override { offer("4", "2"); }

  [[nodiscard]] std::string picture(const std::string& number) const {
    return (kind == "PROP" ? "Prop" : "DLVehic") + number;
  }
  // Writes the pictures and the stored names together, as they must agree for a normal tap.
  // Calling it again replaces the offer made in SetUp.
  void offer(const std::string& first, const std::string& second) {
    store.setString("VEHICLEORPROP", kind);
    showOnBox(0, picture(first));
    showOnBox(1, picture(second));
    store.setString(kind + "_GIFTS_1_APPEARED", picture(first));
    store.setString(kind + "_GIFTS_2_APPEARED", picture(second));
    overlay.setActive(true);
  }
  // The selected tab is the grey one, so the image colour tells which tab the cubby opened on.
  [[nodiscard]] bool vehicleTabSelected() const { return vehicleTab.getBehaviour<engine::Image>()->color == kGrey; }
};

TEST_P(GiftBoxTapTest, TakingTheFirstBoxOwnsItsGiftAndLeavesTheSecond) {
  takeBox(0);
  EXPECT_EQ(store.getString("EXISTED_" + kind + "_4"), "YES_4");
  EXPECT_EQ(leftBehind(kind), "2");
  EXPECT_FALSE(owns(kind, 2));
}

TEST_P(GiftBoxTapTest, TakingTheSecondBoxOwnsItsGiftAndLeavesTheFirst) {
  takeBox(1);
  EXPECT_EQ(store.getString("EXISTED_" + kind + "_2"), "YES_2");
  EXPECT_EQ(leftBehind(kind), "4");
  EXPECT_FALSE(owns(kind, 4));
}

TEST_P(GiftBoxTapTest, TheSoundPlaysAtOnceTheCubbyOpensTwoSecondsLater) {
  tapBox(0);
  EXPECT_TRUE(boxes[0]->getBehaviour<engine::AudioSource>()->isPlaying());
  // The checks sit on both sides of the two-second wait: at 1.9 s nothing is recorded or opened,
  // at 2.1 s everything is.
  advance(1.9f);
  EXPECT_FALSE(canvas.activeSelf());
  EXPECT_FALSE(owns(kind, 4));
  EXPECT_FALSE(store.hasKey("PREVIOUS_" + kind));
  advance(0.2f);
  EXPECT_TRUE(canvas.activeSelf());
  EXPECT_TRUE(overlay.activeSelf()) << "the overlay stays while the cubby is open";
  EXPECT_EQ(vehicleTabSelected(), kind == "VEHICLE");
  EXPECT_EQ(propTab.getBehaviour<engine::Image>()->color, kind == "PROP" ? kGrey : kWhite);
}

// Each tap runs its own two-second wait. The second box, tapped at 0 s, has landed by 2.1 s and
// leaves 4 behind; the first, tapped at 1 s, has landed by 3.1 s and overwrites that with 2, which
// is owned already.
TEST_P(GiftBoxTapTest, TwoTapsWithinTwoSecondsRecordBothTheLaterLeftBehindWins) {
  tapBox(1);
  advance(1.0f);
  tapBox(0);
  advance(1.1f);
  EXPECT_TRUE(owns(kind, 2));
  EXPECT_EQ(leftBehind(kind), "4");
  advance(1.0f);
  EXPECT_TRUE(owns(kind, 4));
  EXPECT_EQ(leftBehind(kind), "2");
}

TEST_P(GiftBoxTapTest, SingleBoxTapLeavesTheHiddenBoxsGiftBehind) {
  offer("3", "5");
  // Hiding the box does not clear its stored name, so gift 3 still counts as the one left behind.
  boxes[0]->setActive(false);
  takeBox(1);
  EXPECT_TRUE(owns(kind, 5));
  EXPECT_EQ(leftBehind(kind), "3");
}

TEST_P(GiftBoxTapTest, SingleBoxTapWithBothNamesEqualLeavesItsOwnGiftBehind) {
  offer("6", "6");
  boxes[0]->setActive(false);
  takeBox(1);
  EXPECT_EQ(store.getString("EXISTED_" + kind + "_6"), "YES_6");
  EXPECT_EQ(leftBehind(kind), "6");
}

TEST_P(GiftBoxTapTest, APictureWithoutAGiftNumberRecordsNothingButTheCubbyOpens) {
  // One name has no digit at all and the other ends in 0, which is outside 1 to 6. The stored name
  // for this box is still valid, so the test also shows that it is not used in place of the
  // picture.
  showOnBox(0, kind == "PROP" ? "Prop" : "DLVehic0");
  takeBox(0);
  EXPECT_TRUE(canvas.activeSelf());
  EXPECT_EQ(vehicleTabSelected(), kind == "VEHICLE");
  EXPECT_FALSE(store.hasKey("PREVIOUS_" + kind));
  for (int n = 1; n <= 6; ++n) EXPECT_FALSE(owns(kind, n)) << n;
  EXPECT_TRUE(support::logged("does not end in a gift number; nothing is recorded"));
}

TEST_P(GiftBoxTapTest, ABoxWithoutAPictureRecordsNothing) {
  boxImage(0).sprite = nullptr;
  takeBox(0);
  EXPECT_TRUE(canvas.activeSelf());
  for (int n = 1; n <= 6; ++n) EXPECT_FALSE(owns(kind, n)) << n;
}

TEST_P(GiftBoxTapTest, ABadPictureNameForTheOtherBoxStillOwnsTheTakenGift) {
  // The second box still shows a good picture; only its stored name is spoilt, so the taken gift
  // is recorded and the left-behind key is not written.
  store.setString(kind + "_GIFTS_2_APPEARED", "Broken");
  takeBox(0);
  EXPECT_TRUE(owns(kind, 4));
  EXPECT_FALSE(store.hasKey("PREVIOUS_" + kind));
  EXPECT_TRUE(support::logged("no gift is recorded as left behind"));
}

TEST_P(GiftBoxTapTest, HidingTheOverlayWithinTwoSecondsEndsTheTap) {
  tapBox(0);
  advance(1.0f);
  overlay.setActive(false);
  // This takes the clock to 3 s after the tap, well past the moment it would have landed.
  advance(2.0f);
  EXPECT_FALSE(canvas.activeSelf());
  EXPECT_FALSE(owns(kind, 4));
}

INSTANTIATE_TEST_SUITE_P(GiftBox, GiftBoxTapTest, ::testing::Values("VEHICLE", "PROP"));

class GiftBoxWithoutKind : public GiftsScene, public ::testing::WithParamInterface<const char*> {};

TEST_P(GiftBoxWithoutKind, OpensTheCubbyOnThePropTabAndRecordsNothing) {
  // The first parameter leaves the key unset, while the other two store a misspelt and a
  // lower-case kind. All must be refused, so the kind has to match exactly.
  if (*GetParam() != '\0') store.setString("VEHICLEORPROP", GetParam());
  overlay.setActive(true);
  showOnBox(0, "DLVehic4");
  store.setString("VEHICLE_GIFTS_1_APPEARED", "DLVehic4");
  store.setString("VEHICLE_GIFTS_2_APPEARED", "DLVehic2");
  takeBox(0);
  EXPECT_TRUE(canvas.activeSelf());
  EXPECT_EQ(propTab.getBehaviour<engine::Image>()->color, kGrey);
  EXPECT_FALSE(owns("VEHICLE", 4));
  EXPECT_FALSE(store.hasKey("PREVIOUS_VEHICLE"));
  EXPECT_TRUE(support::logged("is no gift kind"));
}

INSTANTIATE_TEST_SUITE_P(GiftBox, GiftBoxWithoutKind, ::testing::Values("", "VECHICLE", "vehicle"));

}  // namespace
}  // namespace gifts::testing
