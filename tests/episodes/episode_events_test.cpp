/*
 * Checks what an episode controller does once an item's last piece snaps: it shuts the turn, shows
 * the final camera view, fires the blast, marks the item done and brings the character back. The
 * tests write an item's flag and counter to the store, move time on, then read the store, the
 * camera state and the active objects. Times count from the frame in which the counter equals the
 * piece count: final view at 1 s, blast at 1 s plus the item time, character at 6 s or, after some
 * gifts, later.
 */
#include <gtest/gtest.h>

#include <string>

#include "episodes/episode_tables.hpp"
#include "tests/episodes/episode_scene.hpp"

namespace episodes_test {
namespace {

namespace keys = model::keys;
using model::Episode;
using model::ItemKind;

// Piece counts as the puzzles of each episode hold them, cake … vehicle.
struct PieceRow {
  Episode episode;
  // Indexed by itemKindInfo(kind).index, in the order of kAllItems: Birthday's fourth number, 4,
  // is its spoon.
  std::array<int, 6> pieces;
};
const PieceRow kPieceRows[] = {
    {Episode::Birthday, {3, 3, 4, 4, 3, 2}},      {Episode::BaseBall, {3, 3, 4, 3, 3, 4}},
    {Episode::JetPlate, {3, 3, 4, 3, 3, 3}},      {Episode::SpaceSoup, {3, 3, 4, 3, 3, 2}},
    {Episode::WhaleWatching, {3, 3, 4, 3, 3, 3}}, {Episode::WhenWingsFly, {3, 3, 3, 3, 3, 2}},
};

class CompletionTest : public EpisodeScene {
protected:
  // Sets flag and counter without a tap, so camera, voice clip and blast position stay as they
  // were.
  void openTurn(ItemKind kind, int snapped) {
    store.setString(model::itemKindInfo(kind).flagKey, "YES");
    store.setInt(model::itemKindInfo(kind).counterKey, snapped);
  }
  [[nodiscard]] bool turnOpen(ItemKind kind) const {
    return store.getString(model::itemKindInfo(kind).flagKey) == "YES";
  }
  // The fallback -1 tells a missing counter from one reset to 0.
  [[nodiscard]] int snapped(ItemKind kind) const { return store.getInt(model::itemKindInfo(kind).counterKey, -1); }
};

TEST_F(CompletionTest, EachItemClosesAtExactlyItsEpisodesPieceCount) {
  for (const PieceRow& row : kPieceRows) {
    episodes::EpisodeEvents& controller = addController(row.episode);
    for (ItemKind kind : kAllItems) {
      const int count = row.pieces[model::itemKindInfo(kind).index];
      SCOPED_TRACE(codeOf(row.episode) + " " + std::string(model::itemKindInfo(kind).keyStem));
      ASSERT_EQ(episodes::pieceCount(row.episode, kind), count);
      // Gives the camera a known state, so that a final view coming too early would show.
      cameraMove.play(model::cameraState(row.episode, kind));

      openTurn(kind, count - 1);
      step();
      EXPECT_TRUE(turnOpen(kind)) << "one piece short";
      EXPECT_EQ(snapped(kind), count - 1);

      // Any number but 0 would do; it makes the completion's reset visible.
      controller.numberOfItemsOpened = 4;
      store.setInt(model::itemKindInfo(kind).counterKey, count);
      step();
      EXPECT_FALSE(turnOpen(kind));
      EXPECT_EQ(store.getString(model::itemKindInfo(kind).flagKey), "NO");
      EXPECT_EQ(snapped(kind), 0);
      EXPECT_EQ(controller.numberOfItemsOpened, 0);
      EXPECT_EQ(cameraMove.currentState(), model::cameraState(row.episode, kind)) << "not before 1 s";
      advance(1.0f);
      EXPECT_EQ(cameraMove.currentState(), model::finalViewState(row.episode, kind));
    }
    // Flag and counter keys are shared by all episodes, so a controller left alive would react in
    // the next round: SpaceSoup's vehicle closes at 2, which is "one piece short" for
    // WhaleWatching's 3.
    world.destroy(controller.gameObject());
    step();
  }
}

TEST_F(CompletionTest, TheFinalViewComesOneSecondAfterTheLastPieceAndOnlyOnce) {
  addController(Episode::Birthday);
  openTurn(ItemKind::Spoon, 3);
  step();
  EXPECT_TRUE(turnOpen(ItemKind::Spoon)) << "the birthday spoon has four pieces";
  store.setInt(model::Constants::S_DRAG, 4);
  step();
  advance(0.95f);
  EXPECT_TRUE(cameraMove.currentState().empty());
  advance(0.1f);
  EXPECT_EQ(cameraMove.currentState(), "BirthdayAche_SFinalView");
  // With another state playing, a second final view would be noticed within the 5 s.
  cameraMove.play("BirthdayAche_Cake");
  advance(5.0f);
  EXPECT_EQ(cameraMove.currentState(), "BirthdayAche_Cake") << "one completion, one final view";
}

TEST_F(CompletionTest, ACounterPastThePieceCountOrAShutFlagNeverCloses) {
  addController(Episode::WhenWingsFly);
  openTurn(ItemKind::Fork, 2);
  step();
  // The counter jumps from 2 to 4 and no frame sees the fork's 3; the close needs equality, not
  // "at least".
  store.setInt(model::Constants::F_DRAG, 4);
  advance(2.0f);
  EXPECT_TRUE(turnOpen(ItemKind::Fork));
  EXPECT_EQ(snapped(ItemKind::Fork), 4);

  // Both counters stand at exactly 3, the right count here, so only the flag's text holds the
  // close back.
  store.setString(model::Constants::G_CLICKS, "NO");
  store.setInt(model::Constants::G_DRAG, 3);
  store.setString(model::Constants::H_CLICKS, "yes");
  store.setInt(model::Constants::H_DRAG, 3);
  advance(2.0f);
  EXPECT_EQ(snapped(ItemKind::Gift), 3);
  EXPECT_EQ(snapped(ItemKind::Hat), 3);
  EXPECT_TRUE(cameraMove.currentState().empty());
}

TEST_F(CompletionTest, TimelineOfOneCompletion) {
  auto& controller = addController(Episode::Birthday, 2.0f);
  store.setString("HAT", "DONE");
  chooseEpisode(Episode::Birthday);
  tapItem(ItemKind::Cake);
  // Replaces the -6 that the tap stored for the cake, which shows that the blast takes its place
  // from the store when it appears.
  store.setFloat(keys::BLAST_X, 1.5f);
  store.setInt(model::Constants::C_DRAG, 3);
  step();  // the completion frame: 0 s
  EXPECT_EQ(store.getString(model::Constants::C_CLICKS), "NO");

  EXPECT_EQ(controller.numberOfItemsOpened, 0);
  advance(1.02f);
  EXPECT_EQ(cameraMove.currentState(), "BirthdayAche_CFinalView");
  EXPECT_FALSE(blast.activeSelf());
  // 1.02 + 1.95 = 2.97 s, just short of the blast at 3 s; the next 0.1 s crosses it.
  advance(1.95f);
  EXPECT_FALSE(blast.activeSelf());
  advance(0.1f);  // 1 s + CakeTime
  EXPECT_TRUE(blast.activeSelf());
  EXPECT_FLOAT_EQ(blast.transform().position().x, 1.5f);
  EXPECT_FALSE(store.hasKey("CAKE"));
  advance(kDisAppearTime - 0.1f);
  EXPECT_TRUE(blast.activeSelf());
  advance(0.1f);  // + the blast's own time
  EXPECT_FALSE(blast.activeSelf());
  EXPECT_EQ(store.getString("CAKE"), "DONE");
  EXPECT_EQ(controller.numberOfItemsOpened, 2) << "the gift check ran on the blast's finish";
  EXPECT_FALSE(tweekoNew.activeSelf());
  advance(2.4f);
  EXPECT_FALSE(tweekoNew.activeSelf());
  advance(0.1f);  // 6 s
  EXPECT_TRUE(tweekoNew.activeSelf());
}

TEST_F(CompletionTest, TheCharacterComesBackLaterAfterTheGiftInTheBaseballAndJetEpisodes) {
  const struct {
    Episode episode;
    ItemKind kind;
    // Counted from the final view: a BaseBall gift brings the character back 1 + 6.5 = 7.5 s after
    // the last piece.
    float delay;
  } cases[] = {
      {Episode::BaseBall, ItemKind::Gift, 6.5f}, {Episode::JetPlate, ItemKind::Gift, 6.0f},
      {Episode::BaseBall, ItemKind::Hat, 5.0f},  {Episode::WhaleWatching, ItemKind::Gift, 5.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(codeOf(c.episode) + " " + std::string(model::itemKindInfo(c.kind).keyStem));
    tweekoNew.setActive(false);
    // An item time of 30 s puts the blast at 31 s, long after the case has ended and its
    // controller is destroyed.
    episodes::EpisodeEvents& controller = addController(c.episode, 30.0f);
    openTurn(c.kind, episodes::pieceCount(c.episode, c.kind));
    step();
    advance(1.0f + c.delay - 0.1f);
    EXPECT_FALSE(tweekoNew.activeSelf());
    advance(0.2f);
    EXPECT_TRUE(tweekoNew.activeSelf());
    world.destroy(controller.gameObject());
    step();
  }
}

TEST_F(CompletionTest, TheBackButtonShowingWhenTheBlastIsDueCancelsIt) {
  auto& controller = addController(Episode::SpaceSoup, 2.0f);
  // With the hat these would make three done items, so the absent milestone key at the end proves
  // that no check ran.
  store.setString("SCAKE", "DONE");
  store.setString("SFORK", "DONE");
  openTurn(ItemKind::Hat, 3);
  step();
  // Set after the step, because the completion itself writes 0; a gift check would replace the 7.
  controller.numberOfItemsOpened = 7;
  advance(2.0f);
  backButton.setActive(true);
  advance(3.0f);
  EXPECT_FALSE(blast.activeSelf());
  EXPECT_FALSE(store.hasKey("SHAT"));
  EXPECT_EQ(controller.numberOfItemsOpened, 7) << "no gift check ran";
  EXPECT_FALSE(store.hasKey("3ITEMSOPENED_SS"));
}

TEST_F(CompletionTest, NoEffectObjectWhenTheBlastIsDueLeavesTheItemNotDoneWithOneLine) {
  addController(Episode::JetPlate, 1.0f);
  effectObject.setActive(false);
  openTurn(ItemKind::Cake, 3);
  step();
  advance(3.0f);
  EXPECT_FALSE(store.hasKey("JCAKE"));
  EXPECT_TRUE(support::logged("Effect"));
}

TEST_F(CompletionTest, MissingCameraAnimatorSkipsTheFinalViewButTheBlastStillComes) {
  auto& controller = addController(Episode::WhaleWatching, 1.0f);
  controller.CameraView.reset();
  openTurn(ItemKind::Vehicle, 3);
  step();
  // The blast is due at 1 + 1 = 2 s and finishes at 2.5 s, so the done mark is stored by now.
  advance(3.0f);
  EXPECT_TRUE(support::logged("CameraView"));
  EXPECT_EQ(store.getString("VVEHICLE"), "DONE");
}

}  // namespace
}  // namespace episodes_test
