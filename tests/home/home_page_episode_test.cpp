// Choosing an episode on the home page, the 3 s load, and the parents' area.

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "home/activate_buttons.hpp"
#include "tests/home/home_scene.hpp"
#include "tests/support/quiet_log.hpp"

namespace home::testing {
namespace {

// Leaves opening the page to each test, so that the character and the outfit can be stored before
// the controller arrives.
class HomeEpisodeChoice : public HomeScene {
protected:
  // The two arguments are independent: the category number names the episode to record, and the
  // build index names the scene to load. A number without an episode therefore still leads to a
  // load.
  void choose(int categoryNumber, int buildIndex) {
    controller.SelectedChar(categoryNumber);
    controller.CategorySelect(buildIndex);
  }
};

TEST_F(HomeEpisodeChoice, EachCategoryNumberRecordsItsEpisodeAndPlaysItsButtonState) {
  storeCharacter("DL");
  storeOutfit("NONE", 0);
  open();
  constexpr std::array<std::string_view, 6> kCodesByNumber{"BA", "BB", "WW", "SS", "JP", "WF"};
  for (int number = 5; number <= 10; ++number) {
    SCOPED_TRACE(number);
    // Category numbers start at 5, so 5 is row 0 with BA and 10 is row 5 with WF.
    const auto row = static_cast<std::size_t>(number - 5);
    episodeAnimator.play(kUntouched);
    choose(number, kEpisodeScene);
    EXPECT_EQ(store.getString("AA"), kCodesByNumber[row]);
    EXPECT_EQ(episodeAnimator.currentState(), kEpisodeStates[row]);
  }
}

TEST_F(HomeEpisodeChoice, ANumberOutsideTheEpisodesLeavesTheEpisodeButStillWalksOutAndLoads) {
  storeCharacter("Tobu");
  storeOutfit("PROP", 6);
  store.setString("AA", "JP");
  open();
  for (int number : {4, 11, 0, -1}) {
    SCOPED_TRACE(number);
    // Both animators are reset to the marker in each round: the episode's must keep it, while the
    // character's must lose it to the walk-out state.
    episodeAnimator.play(kUntouched);
    markCharacterStateUntouched();
    choose(number, 8);
    EXPECT_EQ(store.getString("AA"), "JP");
    EXPECT_EQ(episodeAnimator.currentState(), kUntouched);
    EXPECT_EQ(characterState(), "Tobu_Magesain_Walk_Out");
  }
  EXPECT_TRUE(support::logged("names no episode"));
  // Build index 8 leads to a different scene than kEpisodeScene, so the name shows that the index
  // passed in is the one loaded.
  advance(3.2f);
  EXPECT_EQ(world.activeSceneName(), "OtherEpisode");
}

TEST_F(HomeEpisodeChoice, TheEpisodeSceneLoadsThreeSecondsLaterWithoutMarkingActivity) {
  storeCharacter("Kiv");
  storeOutfit("VECHICLE", 2);
  open();
  choose(9, kEpisodeScene);
  EXPECT_EQ(controller.LNumber, kEpisodeScene);
  // The checks at 2.9 s and 3.1 s bracket the three-second delay.
  advance(2.9f);
  EXPECT_EQ(world.activeSceneName(), "");
  advance(0.2f);
  EXPECT_EQ(world.activeSceneName(), "Episode");
  EXPECT_FALSE(store.hasKey("SomeThingHappend"));
}

TEST_F(HomeEpisodeChoice, ChoosingIsFinalEvenAfterTheSlideInEnabledTheButtons) {
  engine::GameObject& slideIn = make("SlideIn");
  auto& activate = slideIn.addBehaviour<ActivateButtons>();
  // Both behaviours now work on the same buttons, so the slide-in can enable what the choice
  // disables.
  activate.homeCategories = controller.homeCategories;
  open();
  // One frame lets the slide-in enable the buttons. The assertions stop the test if it did not, as
  // there would be nothing for the choice to undo.
  step();
  for (engine::Button* button : categoryButtons) ASSERT_TRUE(button->interactable);

  choose(6, kEpisodeScene);
  // Ten further frames give the slide-in time to enable the buttons again; the choice has to hold
  // against it.
  step(10);
  for (engine::Button* button : categoryButtons) EXPECT_FALSE(button->interactable);
  EXPECT_FALSE(parentsButton.activeSelf());
}

TEST_F(HomeEpisodeChoice, BeforeAnyCharacterTheChoiceMovesNoCharacterAndStillLoads) {
  open();
  constexpr std::array<bool, 4> kLaidOut{true, false, false, true};
  showCharacters(kLaidOut);
  markCharacterStateUntouched();
  choose(5, kEpisodeScene);
  EXPECT_EQ(store.getString("AA"), "BA");
  EXPECT_EQ(characterState(), kUntouched);
  EXPECT_EQ(shownCharacters(), kLaidOut);
  advance(3.1f);
  EXPECT_EQ(world.activeSceneName(), "Episode");
}

// No outfit key at all is not the same as a stored NONE. The plain walk-out state is played, but
// the shown characters are left alone: Tobu stays on the page although Mipa is stored. With a
// stored outfit, WalkOut shows the stored character alone.
TEST_F(HomeEpisodeChoice, ACharacterWithoutAnyOutfitKeyWalksOutWhereItStands) {
  storeCharacter("Mipa");
  open();
  constexpr std::array<bool, 4> kLaidOut{false, true, false, false};
  showCharacters(kLaidOut);
  choose(7, kEpisodeScene);
  EXPECT_EQ(characterState(), "Mipa_Walk_Out");
  EXPECT_EQ(shownCharacters(), kLaidOut);
}

// ---- The parents' area ----

TEST_F(HomeEpisodeChoice, TheParentsAreaTakesThePlaceOfTheCharactersAndGivesBackOnlyTheStoredOne) {
  storeCharacter("Tobu");
  storeOutfit("NONE", 0);
  open();
  controller.OpenPP();
  EXPECT_EQ(shownCharacters(), (std::array<bool, 4>{}));
  EXPECT_FALSE(tweeko.activeSelf());
  EXPECT_TRUE(parentsArea.activeSelf());

  // Closing does not bring back the earlier picture: Kiv, who accompanies an arriving Tobu, stays
  // hidden.
  controller.ClosePP();
  EXPECT_EQ(shownCharacters(), (std::array<bool, 4>{false, true, false, false}));
  EXPECT_TRUE(tweeko.activeSelf());
  EXPECT_FALSE(parentsArea.activeSelf());
}

// With no stored character there is nobody to give back, yet tweeko and the parents' area must
// still change places.
TEST_F(HomeEpisodeChoice, ClosingTheParentsAreaWithNoCharacterShowsNone) {
  open();
  controller.OpenPP();
  controller.ClosePP();
  EXPECT_EQ(shownCharacters(), (std::array<bool, 4>{}));
  EXPECT_TRUE(tweeko.activeSelf());
  EXPECT_FALSE(parentsArea.activeSelf());
}

}  // namespace
}  // namespace home::testing
