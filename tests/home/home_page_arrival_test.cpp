// The character on the home page: its states on arriving and on leaving, which character objects
// are shown, the wings object "FF" and the outfit effects.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "tests/home/home_scene.hpp"
#include "tests/support/quiet_log.hpp"

namespace home::testing {
namespace {

// Number n of VECHICLE belongs to row n - 1 and number n of PROP to row n + 5, so PROP 3 reads row
// 8. Row 12 and an empty row differ: row 12 expects the state of a character without an outfit, an
// empty row expects that no state is played. The spelling counts, since VEHICLE falls to row 12
// like other unknown kinds.
struct StoredOutfit {
  std::string_view kind;
  int number;
  std::optional<std::size_t> row;  // into the endings tables; nullopt: no state at all
};

// The twelve outfits and no outfit, then texts that mean no outfit, then broken outfits: a kind
// that names an outfit with a number outside 1 to 6.
constexpr std::array<StoredOutfit, 19> kStoredOutfits{{
    {"VECHICLE", 1, 0},  {"VECHICLE", 2, 1},  {"VECHICLE", 3, 2},  {"VECHICLE", 4, 3},   {"VECHICLE", 5, 4},
    {"VECHICLE", 6, 5},  {"PROP", 1, 6},      {"PROP", 2, 7},      {"PROP", 3, 8},       {"PROP", 4, 9},
    {"PROP", 5, 10},     {"PROP", 6, 11},     {"NONE", 0, 12},     {"NONE", 4, 12},      {"VEHICLE", 2, 12},
    {"VECHICLE", 0, {}}, {"VECHICLE", 7, {}}, {"PROP", 0, {}},     {"PROP", -1, {}},
}};

// Opens the page before the test body, while this fixture has stored no character. The tests then
// store one and trigger arriving and leaving themselves.
class HomeArrival : public HomeScene {
protected:
  void SetUp() override { open(); }
};

TEST_F(HomeArrival, EveryCharacterArrivesAndLeavesInTheStateOfItsOutfit) {
  for (std::string_view code : kCodes) {
    for (const StoredOutfit& outfit : kStoredOutfits) {
      SCOPED_TRACE(::testing::Message() << code << " in " << outfit.kind << ' ' << outfit.number);
      storeCharacter(code);
      storeOutfit(outfit.kind, outfit.number);
      // Joins the code and the ending, so Kiv with _FF_Walk gives Kiv_FF_Walk. An outfit without a
      // row expects the marker that was set just before the call.
      const auto expected = [&](const std::array<std::string_view, 13>& endings) {
        return outfit.row ? std::string(code) + std::string(endings[*outfit.row]) : std::string(kUntouched);
      };

      // The marker replaces the state left by the previous round. Without it, a state that was not
      // played again could pass for a new one, and an outfit that must play nothing could not be
      // checked.
      markCharacterStateUntouched();
      controller.comingbackFromCubby();
      EXPECT_EQ(characterState(), expected(kArrivalEndings));
      EXPECT_TRUE(characterObject(code).activeSelf()) << "the character is shown even without a state";

      markCharacterStateUntouched();
      controller.WalkOut();
      EXPECT_EQ(characterState(), expected(kWalkOutEndings));
      EXPECT_TRUE(characterObject(code).activeSelf());
    }
  }
  // Checked once after the loops: it asks only that the broken numbers, such as 0, 7 and -1, led
  // to such a line at least once.
  EXPECT_TRUE(support::logged("outside 1 to 6"));
}

TEST_F(HomeArrival, ArrivingShowsTheCharacterWithKivAndLeavingShowsTheCharacterAlone) {
  struct Row {
    std::string_view code;
    std::array<bool, 4> arriving;  // DL, Tobu, Mipa, Kiv
    std::array<bool, 4> leaving;
  };
  constexpr std::array<Row, 4> kRows{{
      {"DL", {true, false, false, true}, {true, false, false, false}},
      {"Tobu", {false, true, false, true}, {false, true, false, false}},
      {"Mipa", {false, false, true, true}, {false, false, true, false}},
      {"Kiv", {false, false, false, true}, {false, false, false, true}},
  }};
  // Each flag starts as the reverse of the expected one, so all four objects have to be switched.
  // For DL arriving, the page starts with Tobu and Mipa shown and must end with DL and Kiv.
  const auto opposite = [](std::array<bool, 4> shown) {
    for (bool& flag : shown) flag = !flag;
    return shown;
  };
  storeOutfit("PROP", 3);
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.code);
    storeCharacter(row.code);
    showCharacters(opposite(row.arriving));
    controller.comingbackFromCubby();
    EXPECT_EQ(shownCharacters(), row.arriving);

    showCharacters(opposite(row.leaving));
    controller.WalkOut();
    EXPECT_EQ(shownCharacters(), row.leaving);
  }
}

TEST_F(HomeArrival, WithoutACharacterThePageStaysAsTheSceneLaidItOut) {
  storeOutfit("PROP", 5);
  // Shown and hidden objects are mixed, so that switching all of them on or all of them off would
  // both be noticed.
  constexpr std::array<bool, 4> kLaidOut{true, false, true, false};
  showCharacters(kLaidOut);
  setWings(true);
  markCharacterStateUntouched();

  controller.comingbackFromCubby();
  controller.WalkOut();
  EXPECT_EQ(shownCharacters(), kLaidOut);
  EXPECT_EQ(characterState(), kUntouched);
  EXPECT_TRUE(wingsShown());

  storeCharacter("dl");  // codes are exact
  controller.comingbackFromCubby();
  EXPECT_EQ(shownCharacters(), kLaidOut);
  EXPECT_EQ(characterState(), kUntouched);
}

// The page opens with the character already in its outfit.
using HomeOpening = HomeScene;

// Everything is prepared before open, because the arrival being checked happens during it. The
// page starts out wrong on purpose: vehicle 4 has to replace the fire with bubbles, and Mipa and
// Kiv have to replace DL and Tobu.
TEST_F(HomeOpening, TheControllerArrivesWhenItIsCreated) {
  storeCharacter("Mipa");
  storeOutfit("VECHICLE", 4);
  fire.setActive(true);
  showCharacters({true, true, false, false});
  open();
  EXPECT_EQ(characterState(), "Mipa_PCab");
  EXPECT_EQ(shownCharacters(), (std::array<bool, 4>{false, false, true, true}));
  EXPECT_TRUE(bubbles.activeSelf());
  EXPECT_FALSE(fire.activeSelf());
}

// ---- The wings object "FF" ----

TEST_F(HomeArrival, KivCarriesTheWingsOutOnlyInProp5) {
  storeCharacter("Kiv");
  storeOutfit("PROP", 5);
  controller.comingbackFromCubby();
  EXPECT_TRUE(wingsShown());
  controller.WalkOut();
  EXPECT_EQ(characterState(), "Kiv_FF_Walk_Out");
  EXPECT_TRUE(wingsShown());

  for (const auto& [kind, number] : {std::pair{"VECHICLE", 5}, std::pair{"PROP", 3}, std::pair{"PROP", 0},
                                     std::pair{"NONE", 5}}) {
    SCOPED_TRACE(::testing::Message() << kind << ' ' << number);
    storeOutfit(kind, number);
    // Shown again in each round, because the round before has hidden the wings. PROP 0 takes part
    // too: a broken outfit plays no state but still hides them.
    setWings(true);
    controller.WalkOut();
    EXPECT_TRUE(wingsHidden());
    // The wings are hidden without deactivating their object. The controller looks it up by name
    // among active objects, so an inactive one would be lost to the next arrival.
    EXPECT_TRUE(wings.activeSelf()) << "the wings object stays findable";
  }
}

// Unlike Kiv, whose walk-out looks at the outfit again, these three keep what the last arrival
// decided. The outfit is therefore changed between arriving and leaving: after arriving in PROP 5
// the wings stay shown although PROP 3 is stored by then.
TEST_F(HomeArrival, OtherCharactersLeaveWithTheWingsAsArrivingSetThem) {
  for (std::string_view code : {"DL", "Tobu", "Mipa"}) {
    SCOPED_TRACE(code);
    storeCharacter(code);
    storeOutfit("PROP", 5);
    controller.comingbackFromCubby();
    storeOutfit("PROP", 3);  // only arriving decides the wings of the others
    controller.WalkOut();
    EXPECT_TRUE(wingsShown());

    storeOutfit("PROP", 1);
    controller.comingbackFromCubby();
    EXPECT_TRUE(wingsHidden());
    controller.WalkOut();
    EXPECT_TRUE(wingsHidden());
  }
}

TEST_F(HomeArrival, DLsWingsStandAtTheirMarkAndShowOnlyInProp5) {
  const engine::Vec3 kMark{0.27f, 1.72f, 0.0f};
  const engine::Vec3 kElsewhere{5.0f, -2.0f, 1.0f};
  for (const auto& [kind, number] : {std::pair{"PROP", 5}, std::pair{"VECHICLE", 2}, std::pair{"NONE", 0},
                                     std::pair{"PROP", 9}}) {
    SCOPED_TRACE(::testing::Message() << kind << ' ' << number);
    storeOutfit(kind, number);
    setWings(true);

    storeCharacter("Tobu");
    // Tobu goes first with the wings moved away, which also puts them off the mark for the DL
    // arrival that follows. DL's position check then cannot pass on a place left over from the
    // previous round.
    wings.transform().setPosition(kElsewhere);
    controller.comingbackFromCubby();
    EXPECT_EQ(wings.transform().position(), kElsewhere) << "only DL moves the wings";

    storeCharacter("DL");
    controller.comingbackFromCubby();
    // The position is set for each of these outfits, even the broken PROP 9; the outfit decides
    // only whether the wings show.
    EXPECT_EQ(wings.transform().position(), kMark);
    // The kind is a plain character pointer here, so it is wrapped in a string_view to compare the
    // text and not the address.
    EXPECT_EQ(wingsShown(), std::string_view(kind) == "PROP" && number == 5);
  }
}

// Deactivating the object makes the lookup fail as if there were no wings. Kiv and DL both go
// through the wings handling, Kiv when leaving and DL when the wings are placed, and their states
// must still be played.
TEST_F(HomeArrival, WithoutTheWingsObjectTheCharacterStillArrivesAndLeaves) {
  wings.setActive(false);  // a lookup finds active objects only
  storeCharacter("Kiv");
  storeOutfit("PROP", 5);
  controller.comingbackFromCubby();
  EXPECT_EQ(characterState(), "Kiv_FF_Walk");
  controller.WalkOut();
  EXPECT_EQ(characterState(), "Kiv_FF_Walk_Out");
  storeCharacter("DL");
  controller.comingbackFromCubby();
  EXPECT_EQ(characterState(), "DL_FF_Walk");
  EXPECT_TRUE(support::logged("no active object named FF"));
}

// ---- Outfit effects ----

TEST_F(HomeArrival, EachOutfitShowsItsEffectsAndHidesTheRest) {
  // Tobu has a separate column because of one row: PROP 2 lights all three jet fires for Tobu and
  // only the first for the others. The remaining rows expect the same for everyone.
  struct Row {
    std::string_view kind;
    int number;
    std::array<bool, 6> others;  // fire, jetFire, jetFire2, jetFire3, magicStick, bubbles
    std::array<bool, 6> tobu;
  };
  constexpr std::array<bool, 6> kNone{};
  constexpr std::array<bool, 6> kFire{true, false, false, false, false, false};
  constexpr std::array<bool, 6> kBubbles{false, false, false, false, false, true};
  constexpr std::array<bool, 6> kMagic{false, false, false, false, true, false};
  constexpr std::array<Row, 16> kRows{{
      {"VECHICLE", 1, kNone, kNone},
      {"VECHICLE", 2, kNone, kNone},
      {"VECHICLE", 3, kNone, kNone},
      {"VECHICLE", 4, kBubbles, kBubbles},
      {"VECHICLE", 5, kFire, kFire},
      {"VECHICLE", 6, kFire, kFire},
      {"PROP", 1, kNone, kNone},
      {"PROP", 2, {false, true, false, false, false, false}, {false, true, true, true, false, false}},
      {"PROP", 3, kNone, kNone},
      {"PROP", 4, kNone, kNone},
      {"PROP", 5, kNone, kNone},
      {"PROP", 6, kMagic, kMagic},
      {"NONE", 6, kNone, kNone},
      {"VEHICLE", 4, kNone, kNone},
      {"VECHICLE", 0, kNone, kNone},
      {"PROP", 7, kNone, kNone},
  }};
  // The order must match the flag columns in Row, because the results are compared by position.
  const std::array<engine::GameObject*, 6> effects{&fire, &jetFire, &jetFire2, &jetFire3, &magicStick, &bubbles};
  for (std::string_view code : kCodes) {
    for (const Row& row : kRows) {
      SCOPED_TRACE(::testing::Message() << code << " in " << row.kind << ' ' << row.number);
      storeCharacter(code);
      storeOutfit(row.kind, row.number);
      // Every effect is switched on first, so one that the controller fails to hide is noticed
      // whatever the previous row left behind.
      for (engine::GameObject* effect : effects) effect->setActive(true);
      controller.comingbackFromCubby();
      std::array<bool, 6> shown{};
      for (std::size_t i = 0; i < effects.size(); ++i) shown[i] = effects[i]->activeSelf();
      EXPECT_EQ(shown, code == "Tobu" ? row.tobu : row.others);
    }
  }
}

}  // namespace
}  // namespace home::testing
