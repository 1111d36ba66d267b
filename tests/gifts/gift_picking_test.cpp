/*
 * Checks which gifts a grant puts in the two boxes, calling the picking directly without any tap.
 * Each test first stores what is owned and what was left behind, runs one grant or many, then
 * reads the offer back from the box pictures and the stored names. The left-behind gift goes in
 * the second box and the first is drawn from the unowned rest; when no gift remains for the first
 * box, the second shows alone in the middle. The last tests feed in bad stored values, an empty
 * picture slot and a missing box.
 */
#include <array>
#include <map>
#include <string>
#include <utility>

#include "tests/gifts/gifts_scene.hpp"
#include "tests/support/quiet_log.hpp"

namespace gifts::testing {
namespace {

// How many times a choice is drawn for the statistical checks; with a fixed seed the counts are
// the same on every run, and the bounds are loose enough to hold for any fair generator.
constexpr int kDraws = 1200;

class GiftPickingTest : public GiftsScene {
protected:
  void SetUp() override { store.setString("DL", "DL"); }

  // The gift numbers the two boxes offer, read from their pictures' last characters.
  [[nodiscard]] std::pair<int, int> offered() const {
    // A picture name ends in its gift number, so subtracting '0' from the last character gives it:
    // Prop4 gives 4.
    return {boxPicture(0).back() - '0', boxPicture(1).back() - '0'};
  }
};

// Nothing is recorded as owned or left behind between draws, so every pass of the loop is a first
// grant again.
TEST_F(GiftPickingTest, FirstGrantOffersTwoDifferentGiftsOverSixThenFiveCandidates) {
  std::map<int, int> firstCounts;
  std::map<std::pair<int, int>, int> pairCounts;
  for (int draw = 0; draw < kDraws; ++draw) {
    picking.pickingUpVechicle("BA");
    const auto gifts = offered();
    ASSERT_NE(gifts.first, gifts.second) << "draw " << draw;
    ++firstCounts[gifts.first];
    ++pairCounts[gifts];
  }
  ASSERT_EQ(firstCounts.size(), 6u) << "the first box draws over all six";
  for (const auto& [gift, count] : firstCounts) {
    // An even draw gives 1200 / 6 = 200 of each gift; the bounds allow more than 100 and fewer
    // than 300.
    EXPECT_GT(count, kDraws / 6 / 2) << "vehicle " << gift;
    EXPECT_LT(count, kDraws / 6 * 3 / 2) << "vehicle " << gift;
  }
  // Six choices for the first box times five for the second make 30 ordered pairs. Each is
  // expected 40 times, and the bound below asks for more than 1200 / 30 / 3 = 13.
  ASSERT_EQ(pairCounts.size(), 30u) << "the second box draws over the five others";
  for (const auto& [gifts, count] : pairCounts) {
    EXPECT_GT(count, kDraws / 30 / 3) << gifts.first << " then " << gifts.second;
  }
}

TEST_F(GiftPickingTest, BothBoxesShowAndRecordWhatTheyShow) {
  // Hidden on purpose, as a single-box grant leaves it, to show that a two-box grant brings it
  // back.
  boxes[0]->setActive(false);
  picking.pickingUpProp("BB");
  EXPECT_TRUE(boxes[0]->activeSelf());
  EXPECT_TRUE(boxes[1]->activeSelf());
  EXPECT_EQ(appeared("PROP", 1), boxPicture(0));
  EXPECT_EQ(appeared("PROP", 2), boxPicture(1));
  // These fields hold positions in the picture set, counted from 0, while gifts are numbered from
  // 1: Prop4 is position 3.
  EXPECT_EQ(picking.gift0Str, offered().first - 1);
  EXPECT_EQ(picking.gift1Str, offered().second - 1);
  EXPECT_EQ(appeared("VEHICLE", 1), "") << "a prop grant leaves the vehicle keys alone";
}

TEST_F(GiftPickingTest, LeftBehindGiftInTheSecondBoxFirstDrawnUniformlyFromTheRest) {
  // Gifts 2, 4 and 6 are unowned. With 2 fixed in the second box, the first can only draw 4 or 6,
  // about 600 times each, and the bound is 480.
  for (int n : {1, 3, 5}) own("VEHICLE", n);
  store.setString("PREVIOUS_VEHICLE", "2");
  std::map<int, int> firstCounts;
  for (int draw = 0; draw < kDraws; ++draw) {
    picking.pickingUpVechicle("WW");
    ASSERT_EQ(offered().second, 2);
    ++firstCounts[offered().first];
  }
  // Checked before the lookups below, because operator[] on a map adds a missing key and would
  // change the size.
  ASSERT_EQ(firstCounts.size(), 2u);
  EXPECT_GT(firstCounts[4], kDraws * 4 / 10);
  EXPECT_GT(firstCounts[6], kDraws * 4 / 10);
}

TEST_F(GiftPickingTest, LeftBehindOwnedGiftIsOfferedAgainBesideAnUnownedOne) {
  // Both boxes were taken within the same two seconds last time: the later tap left an owned gift.
  for (int n : {1, 2, 3}) own("PROP", n);
  store.setString("PREVIOUS_PROP", "3");
  for (int draw = 0; draw < 100; ++draw) {
    picking.pickingUpProp("JP");
    ASSERT_EQ(offered().second, 3);
    // Gifts 1 to 3 are owned, so the first box must offer 4, 5 or 6. The owned gift 3 does not
    // count as the last one, and both boxes stay in view.
    ASSERT_GE(offered().first, 4);
    ASSERT_TRUE(boxes[0]->activeSelf());
  }
}

// One stored state that leaves nothing to offer in the first box. Entry n - 1 of owned belongs to
// gift n, and offered is the number expected in the second box.
struct SingleBoxCase {
  const char* name;
  const char* kind;
  std::array<bool, 6> owned;
  const char* leftBehind;
  int offered;
};

class SingleBoxGrant : public GiftPickingTest, public ::testing::WithParamInterface<SingleBoxCase> {};

TEST_P(SingleBoxGrant, OnlyTheSecondBoxShowsInTheMiddle) {
  const SingleBoxCase& c = GetParam();
  const std::string kind = c.kind;
  for (int n = 1; n <= 6; ++n) {
    if (c.owned[static_cast<std::size_t>(n - 1)]) own(kind, n);
  }
  store.setString("PREVIOUS_" + kind, c.leftBehind);
  showOnBox(0, kind == "PROP" ? "Prop1" : "DLVehic1");  // what the first box showed at the last grant
  // Position 0 goes with the picture of gift 1 set just above, so the hidden box starts in a
  // consistent state.
  picking.gift0Str = 0;

  kind == "PROP" ? picking.pickingUpProp("WF") : picking.pickingUpVechicle("WF");

  EXPECT_FALSE(boxes[0]->activeSelf());
  EXPECT_TRUE(boxes[1]->activeSelf());
  EXPECT_EQ(boxes[1]->transform().localPosition(), (engine::Vec3{0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(offered().second, c.offered);
  EXPECT_EQ(boxPicture(0).back(), '1') << "the hidden first box keeps its picture";
  EXPECT_EQ(appeared(kind, 1), boxPicture(0)) << "a hidden first box still has its name written";
  EXPECT_EQ(appeared(kind, 2), boxPicture(1));
}

// The rows cover the last unowned gift being the one left behind, every gift being owned already,
// and the left-behind gift matching the picture the first box still shows.
INSTANTIATE_TEST_SUITE_P(
    GiftPicking, SingleBoxGrant,
    ::testing::Values(
        SingleBoxCase{"LastUnownedProp", "PROP", {true, true, true, true, true, false}, "6", 6},
        SingleBoxCase{"AllVehiclesOwned", "VEHICLE", {true, true, true, true, true, true}, "3", 3},
        SingleBoxCase{"SamePictureInBothBoxes", "VEHICLE", {false, true, true, true, true, true}, "1", 1}),
    [](const ::testing::TestParamInfo<SingleBoxCase>& info) { return std::string(info.param.name); });

TEST_F(GiftPickingTest, SingleBoxWithTheSamePictureRecordsItForBothBoxes) {
  for (int n = 2; n <= 6; ++n) own("VEHICLE", n);
  store.setString("PREVIOUS_VEHICLE", "1");
  showOnBox(0, "DLVehic1");
  picking.pickingUpVechicle("BA");
  EXPECT_EQ(appeared("VEHICLE", 1), "DLVehic1");
  EXPECT_EQ(appeared("VEHICLE", 2), "DLVehic1");
}

TEST_F(GiftPickingTest, TheSecondBoxStaysInTheMiddleAfterASingleBoxGrant) {
  for (int n = 1; n <= 6; ++n) own("PROP", n);
  store.setString("PREVIOUS_PROP", "2");
  picking.pickingUpProp("BA");
  picking.pickingUpVechicle("BB");
  EXPECT_TRUE(boxes[0]->activeSelf());
  // The prop grant moved the second box to the middle; the vehicle grant after it shows both boxes
  // again but does not move the second one.
  EXPECT_EQ(boxes[1]->transform().localPosition(), (engine::Vec3{0.0f, 0.0f, 0.0f}));
}

struct ViewerCase {
  const char* character;  // nullptr: no character stored
  const char* vehiclePrefix;
};

class PicturesOfTheViewer : public GiftPickingTest, public ::testing::WithParamInterface<ViewerCase> {
protected:
  // Replaces the base SetUp without calling it, so a null character really leaves the key unset
  // instead of falling back to DL.
  void SetUp() override {
    if (GetParam().character) store.setString("DL", GetParam().character);
  }
};

// Only the exact text DL gives DLVehic pictures. Any other case in the list, including lower-case
// dl and no stored character, gives TKVehic, while props have one set for everybody.
TEST_P(PicturesOfTheViewer, VehiclesDependOnTheCharacterPropsDoNot) {
  for (int n : {1, 3, 5}) own("VEHICLE", n);
  store.setString("PREVIOUS_VEHICLE", "2");
  picking.pickingUpVechicle("SS");
  const std::string prefix = GetParam().vehiclePrefix;
  EXPECT_EQ(boxPicture(1), prefix + "2");
  EXPECT_EQ(boxPicture(0).substr(0, prefix.size()), prefix);
  EXPECT_EQ(appeared("VEHICLE", 1), boxPicture(0));
  EXPECT_EQ(appeared("VEHICLE", 2), prefix + "2");

  store.setString("PREVIOUS_PROP", "4");
  picking.pickingUpProp("SS");
  EXPECT_EQ(boxPicture(1), "Prop4");
  EXPECT_EQ(appeared("PROP", 2), "Prop4");
}

INSTANTIATE_TEST_SUITE_P(GiftPicking, PicturesOfTheViewer,
                         ::testing::Values(ViewerCase{"DL", "DLVehic"}, ViewerCase{"Kiv", "TKVehic"},
                                           ViewerCase{"Tobu", "TKVehic"}, ViewerCase{"dl", "TKVehic"},
                                           ViewerCase{nullptr, "TKVehic"}));

TEST_F(GiftPickingTest, AnotherCharactersPictureKeepsTheBoxOnItsPosition) {
  // Kiv's vehicle grant left a picture that is not in DL's set on the hidden first box; the box
  // keeps the position it had and is redrawn from it.
  store.setString("DL", "Kiv");
  for (int n = 1; n <= 6; ++n) own("VEHICLE", n);
  store.setString("PREVIOUS_VEHICLE", "5");
  showOnBox(0, "TKVehic4");
  picking.gift0Str = 3;
  picking.pickingUpVechicle("BA");
  EXPECT_EQ(picking.gift0Str, 3);
  EXPECT_EQ(picking.gift1Str, 4);
  EXPECT_EQ(appeared("VEHICLE", 1), "TKVehic4");
  EXPECT_EQ(appeared("VEHICLE", 2), "TKVehic5");
}

// ---- Stored data the game never writes ----

class BadLeftBehind : public GiftPickingTest, public ::testing::WithParamInterface<const char*> {};

// A valid value is a single digit from 1 to 6, so 04 and 66 are refused although they end in a
// valid one. The grant then behaves as if nothing was left behind, and both boxes draw from the
// unowned gifts 3 to 6.
TEST_P(BadLeftBehind, CountsAsNoGiftLeftBehind) {
  for (int n : {1, 2}) own("PROP", n);
  store.setString("PREVIOUS_PROP", GetParam());
  for (int draw = 0; draw < 100; ++draw) {
    picking.pickingUpProp("BA");
    const auto gifts = offered();
    ASSERT_NE(gifts.first, gifts.second);
    ASSERT_GE(gifts.first, 3);
    ASSERT_GE(gifts.second, 3);
    ASSERT_TRUE(boxes[0]->activeSelf());
  }
  EXPECT_TRUE(support::logged("not a gift number"));
}

INSTANTIATE_TEST_SUITE_P(GiftPicking, BadLeftBehind, ::testing::Values("0", "7", "04", "x", "", "-1", "66"));

// The bad value 9 cannot name the gift to repeat, so one of the owned gifts has to be offered
// instead.
TEST_F(GiftPickingTest, BadLeftBehindWithAllOwnedOffersOneOwnedGiftAlone) {
  for (int n = 1; n <= 6; ++n) own("VEHICLE", n);
  store.setString("PREVIOUS_VEHICLE", "9");
  picking.pickingUpVechicle("BA");
  EXPECT_FALSE(boxes[0]->activeSelf());
  EXPECT_EQ(boxes[1]->transform().localPosition(), (engine::Vec3{0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(appeared("VEHICLE", 2), boxPicture(1));
}

TEST_F(GiftPickingTest, NoLeftBehindWithEveryGiftOwnedOffersEachOwnedGiftAlone) {
  for (int n = 1; n <= 6; ++n) own("PROP", n);
  std::map<int, int> offeredCounts;
  for (int draw = 0; draw < 300; ++draw) {
    picking.pickingUpProp("BA");
    ASSERT_FALSE(boxes[0]->activeSelf());
    ASSERT_EQ(boxes[1]->transform().localPosition(), (engine::Vec3{0.0f, 0.0f, 0.0f}));
    ASSERT_EQ(appeared("PROP", 2), boxPicture(1));
    ++offeredCounts[offered().second];
  }
  // With 300 draws over six gifts, each is expected about 50 times, so a gift that never turns up
  // means it is left out of the draw.
  EXPECT_EQ(offeredCounts.size(), 6u);
  EXPECT_TRUE(support::logged("every gift of this kind is owned"));
}

// No left-behind key is stored here, so gift 4 is found from the owned records alone. It goes in
// the second box, as a left-behind gift would.
TEST_F(GiftPickingTest, NoLeftBehindWithOneUnownedGiftOffersItAlone) {
  for (int n : {1, 2, 3, 5, 6}) own("VEHICLE", n);
  picking.pickingUpVechicle("BA");
  EXPECT_FALSE(boxes[0]->activeSelf());
  EXPECT_EQ(offered().second, 4);
  EXPECT_EQ(appeared("VEHICLE", 2), "DLVehic4");
}

TEST_F(GiftPickingTest, AnEmptyPictureSetSlotIsReportedNotFollowed) {
  // Position 2 belongs to gift 3, which is both unowned and left behind, so the grant is certain
  // to reach the empty slot.
  picking.Props[2] = nullptr;
  for (int n : {1, 2, 4, 5, 6}) own("PROP", n);
  store.setString("PREVIOUS_PROP", "3");
  picking.pickingUpProp("BA");
  EXPECT_TRUE(support::logged("no picture at position 2"));
  EXPECT_EQ(appeared("PROP", 2), boxPicture(1));
}

TEST_F(GiftPickingTest, AMissingBoxIsReportedAndTheOtherStillOffersItsGift) {
  // The slot is counted from 0 but the log message counts boxes from 1. With no first box there is
  // no picture name to write, so its stored name stays empty while the second is filled as usual.
  picking.gifts[0] = {};
  store.setString("PREVIOUS_VEHICLE", "5");
  picking.pickingUpVechicle("BA");
  EXPECT_EQ(boxPicture(1), "DLVehic5");
  EXPECT_EQ(appeared("VEHICLE", 1), "");
  EXPECT_EQ(appeared("VEHICLE", 2), "DLVehic5");
  EXPECT_TRUE(support::logged("gift box 1 is missing"));
}

}  // namespace
}  // namespace gifts::testing
