/*
 * Checks the animator state names chosen for each character and outfit in four families: home
 * arrival, home walk-out, cubby walk-out and presenter pose. Each family has a table of endings in
 * the row order of outfitRows(), and an expected name is the character code followed by the ending
 * of its row. Three families go through expectFamily(), while the presenter poses have their own
 * loop because they take a category suffix. Further tests use names written out in full, missing
 * outfits and broken ones.
 */
#include "model/character_states.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/memory_progress_store.hpp"
#include "model/progress.hpp"

namespace model {
namespace {

constexpr std::array<Character, 4> kAllCharacters{Character::DL, Character::Tobu, Character::Mipa, Character::Kiv};

// The twelve worn outfits in table order (vehicles 1 to 6, props 1 to 6), then no outfit.
std::array<Outfit, 13> outfitRows() {
  // index() counts from zero, so vehicle 4 lands in row 3 and prop 4 in row 9. Row 12 is left for
  // no outfit. The endings tables depend on this order.
  std::array<Outfit, 13> rows{};
  for (GiftNumber number : kGiftNumbers) {
    rows[number.index()] = Outfit::vehicle(number);
    rows[6 + number.index()] = Outfit::prop(number);
  }
  rows[12] = Outfit::none();
  return rows;
}

// What follows the character code in each row of a family, as the scenes' animators name them.
using Endings = std::array<std::string_view, 13>;

constexpr Endings kHomeArrival{
    "_BPlane",     "_PPlane",     "_BCab",         "_PCab",     "_BFly",          "_PFly",  "_Chef_Walk",
    "_Astro_Walk", "_Royal_Walk", "_Wizard_Walk",  "_FF_Walk",  "_Magesain_Walk", "_Walk"};
// These are the arrival endings with "_Out" added, row by row.
constexpr Endings kHomeWalkOut{
    "_BPlane_Out",      "_PPlane_Out",      "_BCab_Out",   "_PCab_Out",          "_BFly_Out",
    "_PFly_Out",        "_Chef_Walk_Out",   "_Astro_Walk_Out", "_Royal_Walk_Out", "_Wizard_Walk_Out",
    "_FF_Walk_Out",     "_Magesain_Walk_Out", "_Walk_Out"};
// Differs from the home walk-out in eight rows. Vehicles end in "_Walk_Out" instead of "_Out",
// prop 4 is "_Hero" instead of "_Wizard", and prop 6 is "_Magician" instead of "_Magesain".
constexpr Endings kCubbyWalkOut{
    "_BPlane_Walk_Out", "_PPlane_Walk_Out", "_BCab_Walk_Out",  "_PCab_Walk_Out", "_BFly_Walk_Out",
    "_PFly_Walk_Out",   "_Chef_Walk_Out",   "_Astro_Walk_Out", "_Royal_Walk_Out", "_Hero_Walk_Out",
    "_FF_Walk_Out",     "_Magician_Walk_Out", "_Walk_Out"};
// Before the presenter's category suffix; the no-outfit pose takes no suffix.
constexpr Endings kPresenter{
    "_BPlane_",     "_PPlane_",     "_BCab_",          "_PCab_",  "_BFly_",     "_PFly_", "_Chef_Walk_",
    "_Astro_Walk_", "_Royal_Walk_", "_SHero_Walk_",    "_FF_Walk_", "_Magesain_Walk_", "_Walk"};

using StateFunction = std::optional<std::string_view> (*)(Character, const Outfit&);

std::string expectedState(Character character, std::string_view ending) {
  return std::string(characterCode(character)) + std::string(ending);
}

// A state that breaks its family's pattern.
struct Exception {
  Character character;
  // Index into outfitRows(), not a gift number.
  std::size_t row;
  // The whole state name including the character part, because that part may be what breaks the
  // pattern.
  std::string_view state;
};

// Tries all 52 pairs of character and outfit. The exception, if given, replaces the expected name
// of exactly one pair, so the other 51 are still held to the pattern.
void expectFamily(StateFunction family, const Endings& endings, std::optional<Exception> exception = std::nullopt) {
  const auto rows = outfitRows();
  for (Character character : kAllCharacters) {
    for (std::size_t row = 0; row < rows.size(); ++row) {
      SCOPED_TRACE(::testing::Message() << characterCode(character) << ", row " << row);
      const bool isException = exception && exception->character == character && exception->row == row;
      // The function returns an optional, and an empty one is unequal to any string, so a pair
      // without a state fails here too.
      EXPECT_EQ(family(character, rows[row]),
                isException ? std::string(exception->state) : expectedState(character, endings[row]));
    }
  }
}

TEST(CharacterStates, HomeArrivalFollowsItsPatternForEveryCharacter) {
  expectFamily(&homeArrivalState, kHomeArrival);
}

TEST(CharacterStates, HomeWalkOutFollowsItsPatternForEveryCharacter) {
  expectFamily(&homeWalkOutState, kHomeWalkOut);
}

TEST(CharacterStates, CubbyWalkOutFollowsItsPatternExceptTobuInProp1) {
  constexpr std::size_t kProp1Row = 6;
  // Only this pair drops the "u" from "Tobu". The name must match the animator's spelling, so
  // correcting it in the model alone would ask for a state that is not there.
  expectFamily(&cubbyWalkOutState, kCubbyWalkOut, Exception{Character::Tobu, kProp1Row, "Tob_Chef_Walk_Out"});
}

TEST(CharacterStates, PresenterPosesEndInTheCategorySuffix) {
  const auto rows = outfitRows();
  for (Character character : kAllCharacters) {
    for (std::size_t row = 0; row < rows.size(); ++row) {
      // The row for no outfit ends in "_Walk" without a separator, so Mipa gives "Mipa_Walk" there
      // but "Mipa_BPlane_Party" in row 0.
      const std::string suffix = rows[row].isNone() ? "" : "Party";
      EXPECT_EQ(presenterPoseState(character, rows[row], "Party"), expectedState(character, kPresenter[row]) + suffix)
          << characterCode(character) << ", row " << row;
    }
  }
}

// Full names written by hand, so a mistake made both in an endings table and in the model would
// still show. Prop 4 comes first because its costume has a different name in each place: Hero,
// Wizard and SHero.
TEST(CharacterStates, ExamplesAcrossFamilies) {
  const Outfit prop1 = Outfit::prop(GiftNumber::of(1));
  const Outfit prop4 = Outfit::prop(GiftNumber::of(4));
  const Outfit prop6 = Outfit::prop(GiftNumber::of(6));
  EXPECT_EQ(cubbyWalkOutState(Character::Kiv, prop4), "Kiv_Hero_Walk_Out");
  EXPECT_EQ(homeWalkOutState(Character::Kiv, prop4), "Kiv_Wizard_Walk_Out");
  EXPECT_EQ(presenterPoseState(Character::Kiv, prop4, "Sky"), "Kiv_SHero_Walk_Sky");
  EXPECT_EQ(presenterPoseState(Character::Mipa, prop4, "Sky"), "Mipa_SHero_Walk_Sky");
  // Tobu's short form belongs to the cubby walk-out with prop 1. The lines after it show that the
  // other characters, and Tobu's own home walk-out, keep the full code.
  EXPECT_EQ(cubbyWalkOutState(Character::Tobu, prop1), "Tob_Chef_Walk_Out");
  EXPECT_EQ(cubbyWalkOutState(Character::DL, prop1), "DL_Chef_Walk_Out");
  EXPECT_EQ(cubbyWalkOutState(Character::Mipa, prop1), "Mipa_Chef_Walk_Out");
  EXPECT_EQ(cubbyWalkOutState(Character::Kiv, prop1), "Kiv_Chef_Walk_Out");
  EXPECT_EQ(homeWalkOutState(Character::Tobu, prop1), "Tobu_Chef_Walk_Out");
  EXPECT_EQ(homeWalkOutState(Character::Tobu, prop6), "Tobu_Magesain_Walk_Out");
  EXPECT_EQ(cubbyWalkOutState(Character::DL, Outfit::vehicle(GiftNumber::of(4))), "DL_PCab_Walk_Out");
  EXPECT_EQ(cubbyWalkOutState(Character::Mipa, prop6), "Mipa_Magician_Walk_Out");
  EXPECT_EQ(homeArrivalState(Character::Tobu, Outfit::vehicle(GiftNumber::of(6))), "Tobu_PFly");
  EXPECT_EQ(homeArrivalState(Character::DL, prop4), "DL_Wizard_Walk");
  EXPECT_EQ(homeWalkOutState(Character::Kiv, Outfit::vehicle(GiftNumber::of(1))), "Kiv_BPlane_Out");
  EXPECT_EQ(presenterPoseState(Character::Kiv, Outfit::vehicle(GiftNumber::of(3)), "Sky"), "Kiv_BCab_Sky");
  EXPECT_EQ(presenterPoseState(Character::DL, Outfit::vehicle(GiftNumber::of(6)), "Sky"), "DL_PFly_Sky");
  EXPECT_EQ(presenterPoseState(Character::DL, Outfit::none(), "Sky"), "DL_Walk");
}

// The underscore is part of the row's ending and not of the suffix, so it remains when the suffix
// is empty.
TEST(CharacterStates, AnEmptyCategorySuffixEndsThePoseAtItsSeparator) {
  EXPECT_EQ(presenterPoseState(Character::Kiv, Outfit::vehicle(GiftNumber::of(3)), ""), "Kiv_BCab_");
  EXPECT_EQ(presenterPoseState(Character::Mipa, Outfit::prop(GiftNumber::of(1)), ""), "Mipa_Chef_Walk_");
}

TEST(CharacterStates, NoOutfitInTheStoreGivesTheWalkStates) {
  // "VEHICLE" is here because the kind that the store uses for a vehicle is spelled "VECHICLE".
  // Any other text counts as no outfit.
  for (std::string_view kind : {"NONE", "", "VEHICLE"}) {
    engine::MemoryProgressStore store;
    // The empty kind is not written at all, which covers a store without the key.
    if (!kind.empty()) store.setString(keys::VORPNAME, kind);
    // A number that would be valid for a real outfit, so the kind alone decides the result.
    store.setInt(keys::VechicleOrPropNumber, 2);
    const Outfit outfit = readOutfit(store);
    SCOPED_TRACE(kind);
    EXPECT_EQ(homeArrivalState(Character::Mipa, outfit), "Mipa_Walk");
    EXPECT_EQ(homeWalkOutState(Character::Mipa, outfit), "Mipa_Walk_Out");
    EXPECT_EQ(cubbyWalkOutState(Character::Mipa, outfit), "Mipa_Walk_Out");
    EXPECT_EQ(presenterPoseState(Character::Mipa, outfit, "Sky"), "Mipa_Walk");
  }
}

// A known kind with a number outside 1 to 6 is not treated as no outfit: the functions return
// nothing instead of the walk state. The numbers 0 and 7 are the nearest ones outside the range.
TEST(CharacterStates, ABrokenOutfitPlaysNoState) {
  for (std::string_view kind : {"VECHICLE", "PROP"}) {
    for (std::int32_t number : {0, 7, -1}) {
      const Outfit outfit = Outfit::fromStored(kind, number);
      SCOPED_TRACE(::testing::Message() << kind << ' ' << number);
      for (Character character : kAllCharacters) {
        EXPECT_EQ(homeArrivalState(character, outfit), std::nullopt);
        EXPECT_EQ(homeWalkOutState(character, outfit), std::nullopt);
        EXPECT_EQ(cubbyWalkOutState(character, outfit), std::nullopt);
        EXPECT_EQ(presenterPoseState(character, outfit, "Sky"), std::nullopt);
      }
    }
  }
}

}  // namespace
}  // namespace model
