/*
 * Plays gift collecting from first grant to last, with picking, tapping, recording and closing run
 * together on one store. What one grant leaves behind decides what the next one offers, so the
 * grants must run in order and the cubby must be closed between them. A separate test mixes both
 * kinds to show that their records do not run into each other.
 */
#include <array>
#include <string>
#include <tuple>

#include "tests/gifts/gifts_scene.hpp"

namespace gifts::testing {
namespace {

constexpr std::array<const char*, 6> kEpisodeCodes{"BA", "BB", "WW", "SS", "JP", "WF"};

// The whole life of one gift kind: one grant per episode, the child always taking the same box
// (the first box, or the only one shown), the cubby closed again after each.
class GiftCollection : public GiftsScene, public ::testing::WithParamInterface<std::tuple<const char*, int>> {
protected:
  std::string kind = std::get<0>(GetParam());
  std::size_t takenBox = static_cast<std::size_t>(std::get<1>(GetParam()));

  void SetUp() override { store.setString("DL", "DL"); }

  void grant(const char* episode) {
    // The key has to be stored before the grant opens, since it makes this grant one of props
    // instead of vehicles.
    if (kind == "PROP") store.setString(std::string("6ITEMSOPENED_") + episode, "YES");
    receiver.OpenGiftBoxes(episode);
  }
  [[nodiscard]] int ownedCount() const {
    int count = 0;
    for (int n = 1; n <= 6; ++n) count += owns(kind, n);
    return count;
  }
  [[nodiscard]] int offeredBy(std::size_t box) const { return boxPicture(box).back() - '0'; }
};

TEST_P(GiftCollection, SixGrantsCollectAllSixGifts) {
  std::string leftBehindBefore;
  for (std::size_t grantIndex = 0; grantIndex < kEpisodeCodes.size(); ++grantIndex) {
    SCOPED_TRACE("grant " + std::to_string(grantIndex + 1));
    grant(kEpisodeCodes[grantIndex]);
    // At the sixth grant five gifts are owned, so only one is left to offer: the first box is
    // hidden and the second moves to the middle.
    const bool lastGift = grantIndex + 1 == kEpisodeCodes.size();

    ASSERT_EQ(boxes[0]->activeSelf(), !lastGift);
    ASSERT_TRUE(boxes[1]->activeSelf());
    ASSERT_FALSE(owns(kind, offeredBy(1)));
    // Nothing has been left behind before the first grant. From the second on, the gift not taken
    // last time must come back in the second box.
    if (!leftBehindBefore.empty()) {
      ASSERT_EQ(std::to_string(offeredBy(1)), leftBehindBefore);
    }
    if (lastGift) {
      ASSERT_EQ(boxes[1]->transform().localPosition(), (engine::Vec3{0.0f, 0.0f, 0.0f}));
    } else {
      ASSERT_FALSE(owns(kind, offeredBy(0)));
      ASSERT_NE(offeredBy(0), offeredBy(1));
    }

    // On the last grant the first box is hidden, so even the run that always takes the first box
    // has to take the second.
    takeBox(boxes[takenBox]->activeSelf() ? takenBox : 1);
    ASSERT_TRUE(canvas.activeSelf());
    ASSERT_EQ(ownedCount(), static_cast<int>(grantIndex) + 1);
    leftBehindBefore = leftBehind(kind);
    receiver.OnBack();
    ASSERT_FALSE(overlay.activeSelf());
  }
  EXPECT_EQ(ownedCount(), 6);

  // Later grants offer an owned gift alone.
  grant("BA");
  // All six are owned by now, so the gift recorded as left behind at the sixth grant is shown
  // again although it is not new.
  EXPECT_FALSE(boxes[0]->activeSelf());
  EXPECT_EQ(std::to_string(offeredBy(1)), leftBehindBefore);
}

INSTANTIATE_TEST_SUITE_P(GiftCollection, GiftCollection,
                         ::testing::Combine(::testing::Values("VEHICLE", "PROP"), ::testing::Values(0, 1)),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, int>>& info) {
                           // Builds names such as VEHICLEAlwaysFirstBox; GoogleTest needs each
                           // name to be unique within the suite and made of letters, digits or
                           // underscores.
                           return std::string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) == 0 ? "AlwaysFirstBox" : "AlwaysSecondBox");
                         });

TEST_F(GiftsScene, VehicleAndPropGrantsKeepTheirOwnProgress) {
  store.setString("DL", "Tobu");
  receiver.OpenGiftBoxes("BA");
  takeBox(0);
  receiver.OnBack();
  store.setString("6ITEMSOPENED_BA", "YES");
  receiver.OpenGiftBoxes("BA");
  takeBox(1);
  receiver.OnBack();

  int vehicles = 0;
  int props = 0;
  for (int n = 1; n <= 6; ++n) {
    vehicles += owns("VEHICLE", n);
    props += owns("PROP", n);
  }
  // Two gifts were taken in all, one of each kind, so a shared count or a shared left-behind key
  // would show up here.
  EXPECT_EQ(vehicles, 1);
  EXPECT_EQ(props, 1);
  EXPECT_EQ(leftBehind("VEHICLE").size(), 1u);
  EXPECT_EQ(leftBehind("PROP").size(), 1u);
  EXPECT_EQ(appeared("VEHICLE", 1).substr(0, 7), "TKVehic");
}

}  // namespace
}  // namespace gifts::testing
