/*
 * Checks the fixed data of the four characters against one table, in both directions: from the
 * character to its code, numbers and state names, and from a code or selection number back to the
 * character. Text or numbers that match no character must give an empty optional.
 */
#include "model/characters.hpp"

#include <gtest/gtest.h>

#include <string_view>

#include "model/character_states.hpp"

namespace model {
namespace {

struct CharacterRow {
  Character character;
  std::string_view code;
  // Counts from 1, while `index` counts from 0, so Kiv is 4 here and 3 there.
  int selectionNumber;
  std::size_t index;
  std::string_view selected;
  std::string_view trail;
};

constexpr CharacterRow kRows[] = {
    {Character::DL, "DL", 1, 0, "DL_Selected", "TweekoTrailsOnCanvasDL"},
    {Character::Tobu, "Tobu", 2, 1, "Tobu_Selected", "TweekoTrailsOnCanvasTobu"},
    {Character::Mipa, "Mipa", 3, 2, "Mipa_Selected", "TweekoTrailsOnCanvasMipa"},
    {Character::Kiv, "Kiv", 4, 3, "Kiv_Selected", "TweekoTrailsOnCanvasKiv"},
};

TEST(Characters, CodesNumbersIndicesAndSelectionStates) {
  for (const CharacterRow& row : kRows) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(characterCode(row.character), row.code);
    EXPECT_EQ(characterInfo(row.character).selectionNumber, row.selectionNumber);
    EXPECT_EQ(characterIndex(row.character), row.index);
    EXPECT_EQ(characterFromCode(row.code), row.character);
    EXPECT_EQ(characterFromSelectionNumber(row.selectionNumber), row.character);
    EXPECT_EQ(selectedState(row.character), row.selected);
    EXPECT_EQ(trailState(row.character), row.trail);
  }
}

TEST(Characters, OnlyTheExactCodeIsACharacter) {
  // Near misses in case, length and spelling, since the lookup neither trims nor ignores case.
  // "BA" is a valid code, but of an episode.
  for (std::string_view text : {"", "dl", "DL ", "tobu", "Tob", "Mpia", "KIV", "BA"}) {
    EXPECT_EQ(characterFromCode(text), std::nullopt) << '"' << text << '"';
  }
  for (int number : {0, 5, -1}) EXPECT_EQ(characterFromSelectionNumber(number), std::nullopt) << number;
}

TEST(Characters, OnlyTobuHasHisOwnFireFighterCubbyState) {
  EXPECT_EQ(fireFighterCubbyState(Character::Tobu), "Tobu_FireFighter_Cubby");
  // The other three share one state whose name carries no character code.
  for (Character other : {Character::DL, Character::Mipa, Character::Kiv}) {
    EXPECT_EQ(fireFighterCubbyState(other), "FireFighter_Cubby");
  }
}

}  // namespace
}  // namespace model
