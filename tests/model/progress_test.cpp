/*
 * Checks how saved progress is read back from an in-memory store: the selected character, the
 * chosen episode and the yes flags. Each is kept as text that must match exactly, and absent or
 * unknown text yields nullopt or false, not a default choice.
 */
#include "model/progress.hpp"

#include <gtest/gtest.h>

#include "engine/memory_progress_store.hpp"
#include "model/store_keys.hpp"

namespace model {
namespace {

TEST(ReadProgress, AFreshStoreHasNoCharacterNoEpisodeAndNoFlags) {
  const engine::MemoryProgressStore store;
  EXPECT_EQ(readSelectedCharacter(store), std::nullopt);
  EXPECT_EQ(readChosenEpisode(store), std::nullopt);
  EXPECT_FALSE(isYes(store, keys::Shuffleing));
}

TEST(ReadProgress, CharacterAndEpisodeLiveUnderTheirOwnKeys) {
  engine::MemoryProgressStore store;
  store.setString(keys::ChosenEpisode, "SS");
  EXPECT_EQ(readChosenEpisode(store), Episode::SpaceSoup);
  EXPECT_EQ(readSelectedCharacter(store), std::nullopt) << "the character is stored under \"DL\", never \"AA\"";

  store.setString(keys::SelectedCharacter, "Kiv");
  EXPECT_EQ(readSelectedCharacter(store), Character::Kiv);
  // Case matters, and the valid choice read just before is not remembered: the answer follows what
  // the store holds now.
  store.setString(keys::SelectedCharacter, "kiv");
  EXPECT_EQ(readSelectedCharacter(store), std::nullopt);
  store.setString(keys::ChosenEpisode, "WWW");
  EXPECT_EQ(readChosenEpisode(store), std::nullopt);
}

TEST(ReadProgress, OnlyTheExactYesIsYes) {
  engine::MemoryProgressStore store;
  // These near misses cover case, a trailing blank and a bare first letter, so a loosened
  // comparison would turn one of them true.
  for (std::string_view text : {"NO", "yes", "YES ", "", "Y"}) {
    store.setString(keys::GOINGHOME, text);
    EXPECT_FALSE(isYes(store, keys::GOINGHOME)) << '"' << text << '"';
  }
  store.setString(keys::GOINGHOME, "YES");
  EXPECT_TRUE(isYes(store, keys::GOINGHOME));
  store.setInt(keys::Shuffleing, 1);
  EXPECT_FALSE(isYes(store, keys::Shuffleing)) << "a flag is never an integer";
}

}  // namespace
}  // namespace model
