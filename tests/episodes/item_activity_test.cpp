/*
 * Checks what a tap on an item does, at once and over the following seconds. At once it steps the
 * voice clip, opens the item's turn in the store, plays the camera state, records object and blast
 * position and switches the display. Later it hides the copy set after 2 s and, for a character
 * riding a vehicle, shows another picture from 2 s to 13 s. Most tests add no controller, so
 * nothing closes a turn that a tap opened. Expected results depend on the chosen episode, the
 * outfit keys and whether the back button or the interface is showing.
 */
#include <gtest/gtest.h>

#include <string>

#include "episodes/birthday_ache.hpp"
#include "model/constants.hpp"
#include "tests/episodes/episode_scene.hpp"

namespace episodes_test {
namespace {

namespace keys = model::keys;
using model::Episode;
using model::ItemKind;

class ItemTapTest : public EpisodeScene {
protected:
  // Values no tap writes, so that a test sees which keys a tap left alone.
  void fillTurnKeysWithOldValues() {
    for (ItemKind kind : kAllItems) {
      store.setInt(model::itemKindInfo(kind).counterKey, 2);
      store.setString(model::itemKindInfo(kind).flagKey, "NO");
    }
    // Each of these is the opposite of what a tap in a known episode writes, so both a write and a
    // missing write can be seen.
    store.setString(keys::Shuffleing, "NO");
    store.setString(keys::GOINGHOME, "YES");
    store.setString(keys::SomeThingHappend, "NO");
  }

  void rideVehicleAs(std::string_view character) {
    // The spelling matters: the swap needs exactly this text, and "VEHICLE" or lower case starts
    // none.
    store.setString(keys::VORPNAME, "VECHICLE");
    store.setInt(keys::VechicleOrPropNumber, 3);
    store.setString(keys::SelectedCharacter, character);
  }

  // A raw pointer, so that tests can compare identity with an entry of charSprites and not just
  // the name.
  [[nodiscard]] const engine::Sprite* shownPicture() const { return characterPicture.sprite.get(); }
};

TEST_F(ItemTapTest, EveryItemOfEveryEpisodeOpensItsTurnAndPlaysItsCameraState) {
  for (Episode episode : kAllEpisodes) {
    for (ItemKind kind : kAllItems) {
      SCOPED_TRACE(codeOf(episode) + " " + std::string(model::itemKindInfo(kind).clickedObject));
      fillTurnKeysWithOldValues();
      chooseEpisode(episode);
      tapItem(kind);

      const model::ItemKindInfo& info = model::itemKindInfo(kind);
      EXPECT_EQ(cameraMove.currentState(), model::cameraState(episode, kind));
      // The counter was 2 before the tap, and the fallback -1 rules out a missing key, so 0 must
      // have been written.
      EXPECT_EQ(store.getInt(info.counterKey, -1), 0);
      EXPECT_EQ(store.getString(info.flagKey), "YES");
      EXPECT_EQ(store.getString(keys::Shuffleing), "YES");
      EXPECT_EQ(store.getString(keys::CLICKEDOBJ), info.clickedObject);
      EXPECT_EQ(store.getString(keys::GOINGHOME), "NO");
      EXPECT_EQ(store.getString(keys::SomeThingHappend), "YES");
      // Only the tapped item's turn opens.
      for (ItemKind other : kAllItems) {
        if (other == kind) continue;
        EXPECT_EQ(store.getString(model::itemKindInfo(other).flagKey), "NO");
        EXPECT_EQ(store.getInt(model::itemKindInfo(other).counterKey), 2);
      }
    }
  }
}

// Compares with literal names, because the test above takes its expected state from
// model::cameraState() and would not notice a changed spelling in that table.
TEST_F(ItemTapTest, CameraStatesReadLetterForLetter) {
  const struct {
    Episode episode;
    ItemKind kind;
    std::string_view state;
  } cases[] = {
      {Episode::WhaleWatching, ItemKind::Hat, "V_Hat"},
      {Episode::Birthday, ItemKind::Vehicle, "BirthdayAche_Vach"},
      {Episode::JetPlate, ItemKind::Gift, "JP_Gift"},
      {Episode::WhenWingsFly, ItemKind::Spoon, "W_Spoon"},
  };
  for (const auto& c : cases) {
    chooseEpisode(c.episode);
    tapItem(c.kind);
    EXPECT_EQ(cameraMove.currentState(), c.state);
  }
  EXPECT_EQ(store.getString(keys::CLICKEDOBJ), "Spoon");
}

TEST_F(ItemTapTest, EveryTapStepsTheVoiceClipOnce) {
  chooseEpisode(Episode::Birthday);
  // The clip number is static and may carry over from earlier tests, so only the difference
  // counts: from 2, two steps over three clips lead to 1.
  const int before = shell::ChangeClips::clipNumber;
  tapItem(ItemKind::Fork);
  tapItem(ItemKind::Gift);
  EXPECT_EQ(shell::ChangeClips::clipNumber, (before + 2) % 3);
}

TEST_F(ItemTapTest, BlastPositionIsTheItemsOwnButTheCakesSitsOneLower) {
  chooseEpisode(Episode::SpaceSoup);
  for (ItemKind kind : kAllItems) {
    SCOPED_TRACE(std::string(model::itemKindInfo(kind).clickedObject));
    tapItem(kind);
    const engine::Vec3 at = itemPosition(kind);
    // The cake stands at y = 2, so its stored blast height is 1; the vehicle keeps its own -3.25.
    const float drop = kind == ItemKind::Cake ? 1.0f : 0.0f;
    // The fallback 99 lies far from every item position, so a key that was not written fails the
    // check.
    EXPECT_FLOAT_EQ(store.getFloat(keys::BLAST_X, 99.0f), at.x);
    EXPECT_FLOAT_EQ(store.getFloat(keys::BLAST_Y, 99.0f), at.y - drop);
  }
}

TEST_F(ItemTapTest, OutsideAKnownEpisodeTheTurnStaysShutButTheTapIsStillRecorded) {
  // The code must match exactly: lower case or a trailing space makes the episode unknown.
  for (const char* chosen : {"", "bb", "BA ", "Home"}) {
    SCOPED_TRACE(std::string("AA = '") + chosen + "'");
    fillTurnKeysWithOldValues();
    // Any state will do; it shows that the tap played none of its own.
    cameraMove.play("B_Fork");
    if (*chosen != '\0') store.setString(keys::ChosenEpisode, chosen);
    // Earlier rounds left the copy lead on, so it is switched off for the tap to turn it on again.
    resetDisplay();
    tapItem(ItemKind::Hat);

    EXPECT_EQ(cameraMove.currentState(), "B_Fork");
    EXPECT_EQ(store.getInt(model::Constants::H_DRAG), 2);
    EXPECT_EQ(store.getString(model::Constants::H_CLICKS), "NO");
    EXPECT_EQ(store.getString(keys::Shuffleing), "NO");
    EXPECT_EQ(store.getString(keys::CLICKEDOBJ), "Hat");
    EXPECT_FLOAT_EQ(store.getFloat(keys::BLAST_X), itemPosition(ItemKind::Hat).x);
    EXPECT_EQ(store.getString(keys::GOINGHOME), "NO");
    EXPECT_EQ(store.getString(keys::SomeThingHappend), "YES");
    EXPECT_TRUE(copySet[0]->activeSelf()) << "the display still switches";
  }
}

// The interface keeps presses from the items beneath it; a press that reaches an item while the
// pointer is over the interface all the same (one handed to it directly) only steps the voice clip.
TEST_F(ItemTapTest, APressOnAnItemUnderTheInterfaceOnlyStepsTheVoiceClip) {
  chooseEpisode(Episode::Birthday);
  // Sets up everything a swap needs, so the unchanged picture at the end means that none was
  // started.
  rideVehicleAs("DL");
  fillTurnKeysWithOldValues();
  overlay.setActive(true);
  const engine::AudioClipRef before = clips.selectedClip;
  tapItem(ItemKind::Cake);
  EXPECT_EQ(clips.selectedClip, before) << "the overlay takes the tap";
  handler(ItemKind::Cake).deliverPress();
  // Runs past the 2 s at which a swap would have shown.
  advance(3.0f);

  EXPECT_NE(clips.selectedClip, before) << "the voice clip steps on";
  EXPECT_TRUE(handler(ItemKind::Cake).IsPointerOverUIObject());
  EXPECT_EQ(store.getString(model::Constants::C_CLICKS), "NO");
  EXPECT_EQ(store.getString(keys::GOINGHOME), "YES");
  EXPECT_FALSE(store.hasKey(keys::CLICKEDOBJ));
  EXPECT_FALSE(store.hasKey(keys::BLAST_X));
  EXPECT_TRUE(cameraMove.currentState().empty());
  EXPECT_FALSE(copySet[0]->activeSelf());
  EXPECT_EQ(shownPicture()->name, "Tweeko_Own") << "no picture swap was started";
}

TEST_F(ItemTapTest, RidingAVehicleTheCharactersPictureShowsFromTwoSecondsForEleven) {
  chooseEpisode(Episode::JetPlate);
  const char* characters[] = {"DL", "Tobu", "Mipa", "Kiv"};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(characters[i]);
    rideVehicleAs(characters[i]);
    tapItem(ItemKind::Vehicle);
    // The four steps add up to 1.9, 2.1, 12.9 and 13.1 s, on either side of the swap at 2 s and
    // the restore at 13 s. The picture is back before the next character taps.
    advance(1.9f);
    EXPECT_EQ(shownPicture()->name, "Tweeko_Own");
    advance(0.2f);
    EXPECT_EQ(shownPicture(), charSprites[i].get());
    advance(10.8f);
    EXPECT_EQ(shownPicture(), charSprites[i].get());
    advance(0.2f);
    EXPECT_EQ(shownPicture()->name, "Tweeko_Own");
  }
}

TEST_F(ItemTapTest, NoSwapWithoutTheVehicleOutfit) {
  chooseEpisode(Episode::BaseBall);
  // A character that has a picture, so only the outfit text can be what prevents the swap.
  store.setString(keys::SelectedCharacter, "Tobu");
  for (const char* kind : {"VEHICLE", "PROP", "NONE", "vechicle", ""}) {
    SCOPED_TRACE(kind);
    if (*kind != '\0') store.setString(keys::VORPNAME, kind);
    tapItem(ItemKind::Gift);
    advance(2.5f);
    EXPECT_EQ(shownPicture()->name, "Tweeko_Own");
  }
}

TEST_F(ItemTapTest, UnknownCharacterSwapsNothingButTheRestoreStillPutsBackWhatWasRecorded) {
  chooseEpisode(Episode::Birthday);
  rideVehicleAs("Bob");
  tapItem(ItemKind::Fork);
  advance(2.5f);
  EXPECT_EQ(shownPicture()->name, "Tweeko_Own");
  // Replaces the picture between swap and restore; 2.5 + 10.6 = 13.1 s is just past the restore,
  // which brings back the recorded one.
  characterPicture.sprite = engine::makeSprite("Painted_Over", "x");
  advance(10.6f);
  EXPECT_EQ(shownPicture()->name, "Tweeko_Own");
}

TEST_F(ItemTapTest, LeavingWithinTwoSecondsOfATapCancelsTheSwap) {
  chooseEpisode(Episode::WhaleWatching);
  rideVehicleAs("Mipa");
  engine::GameObject& shellObject = make("Shell");
  auto& shell = shellObject.addBehaviour<episodes::BirthdayAche>();
  settle();
  tapItem(ItemKind::Spoon);
  advance(1.5f);
  // Writes "YES" to GOINGHOME, which the swap looks at when it falls due at 2 s, not at the time
  // of the tap.
  shell.onBack2Home();
  advance(1.0f);
  EXPECT_EQ(shownPicture()->name, "Tweeko_Own");
  EXPECT_EQ(store.getString(keys::GOINGHOME), "YES");

  // The next tap writes "NO" again, and its swap happens.
  tapItem(ItemKind::Spoon);
  advance(2.1f);
  EXPECT_EQ(shownPicture(), charSprites[2].get());
}

TEST_F(ItemTapTest, TwoTapsFiveSecondsApartLeaveTheCharactersOwnPicture) {
  chooseEpisode(Episode::Birthday);
  rideVehicleAs("Kiv");
  tapItem(ItemKind::Cake);
  advance(5.0f);
  // This tap swaps at 5 + 2 = 7 s and restores at 5 + 13 = 18 s. The first picture is still
  // showing at 7 s, so recording what is visible then would bring the wrong picture back at 18 s.
  tapItem(ItemKind::Cake);  // its swap comes while the first one shows
  advance(8.1f);            // the first restore is due
  EXPECT_EQ(shownPicture()->name, "Tweeko_Own");
  advance(5.0f);            // the second restore is due
  EXPECT_EQ(shownPicture()->name, "Tweeko_Own");
  EXPECT_EQ(handler(ItemKind::Cake).original->name, "Tweeko_Own");
  advance(20.0f);
  EXPECT_EQ(shownPicture()->name, "Tweeko_Own");
}

TEST_F(ItemTapTest, TapsOnTwoItemsDuringOneSwapAlsoLeaveTheCharactersOwnPicture) {
  chooseEpisode(Episode::SpaceSoup);
  rideVehicleAs("DL");
  tapItem(ItemKind::Hat);
  advance(5.0f);
  // Same overlap with two handlers, each with its own recorded original: the fork's swap at 7 s
  // falls within the hat's, which lasts until 13 s.
  tapItem(ItemKind::Fork);
  advance(30.0f);
  EXPECT_EQ(shownPicture()->name, "Tweeko_Own");
  EXPECT_EQ(handler(ItemKind::Fork).original->name, "Tweeko_Own");
}

TEST_F(ItemTapTest, TheCopySetHidesTwoSecondsLaterUnlessTheBackButtonShows) {
  chooseEpisode(Episode::WhenWingsFly);
  tapItem(ItemKind::Hat);
  EXPECT_TRUE(copySet[0]->activeSelf());
  advance(2.1f);
  EXPECT_FALSE(copySet[0]->activeSelf());

  resetDisplay();
  tapItem(ItemKind::Hat);
  // Shown after the tap but before the 2 s are up, because the button is looked at when the hiding
  // is due.
  backButton.setActive(true);
  advance(2.1f);
  EXPECT_TRUE(copySet[0]->activeSelf());
}

TEST_F(ItemTapTest, TooFewCharacterPicturesSkipTheSwapWithOneLine) {
  chooseEpisode(Episode::Birthday);
  rideVehicleAs("Kiv");
  // Leaves indexes 0 to 2, while Kiv needs index 3; the swap is skipped and logged.
  handler(ItemKind::Vehicle).charSprites.resize(3);
  tapItem(ItemKind::Vehicle);
  advance(2.1f);
  EXPECT_EQ(shownPicture()->name, "Tweeko_Own");
  EXPECT_TRUE(support::logged("charSprites"));
}

TEST_F(ItemTapTest, MissingReferencesSkipTheirStepsAndTheTapGoesOn) {
  chooseEpisode(Episode::BaseBall);
  episodes::ItemActivity& bare = handler(ItemKind::Fork);
  // With four references cleared, the store writes must still happen, and the wait of 2.5 s also
  // covers the steps that come 2 s after the tap.
  bare.CameraMove.reset();
  bare.chaneClip.reset();
  bare.dc.reset();
  bare.characterChange.reset();
  tapItem(ItemKind::Fork);
  advance(2.5f);
  EXPECT_EQ(store.getString(model::Constants::F_CLICKS), "YES");
  EXPECT_EQ(store.getString(keys::CLICKEDOBJ), "Fork");
  EXPECT_TRUE(support::logged("CameraMove"));
  EXPECT_TRUE(support::logged("chaneClip"));
}

}  // namespace
}  // namespace episodes_test
