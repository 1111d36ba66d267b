/*
 * Tests how a puzzle opens and how its start points are shuffled. When the pieces become active
 * while the store asks for a shuffle, the puzzle of the clicked item is put back to its recorded
 * places, its start points are shuffled, and the pieces glide to them, disabled until they arrive.
 * The scene has to start before the pieces are shown, because the root records the places then. A
 * second, smaller fixture calls the shuffle directly to check its fairness and its edge cases.
 */
#include "puzzle/randomspan.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <vector>

#include "engine/random.hpp"
#include "model/store_keys.hpp"
#include "puzzle/resetting_pieces.hpp"
#include "tests/puzzle/puzzle_scene.hpp"

namespace {

using engine::GameObject;
using engine::Vec3;
using puzzle_test::Piece;

void expectAt(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The cake's puzzle as an episode lays it out: a root named "Cake" carrying the shuffle and the
// reset, three pieces under a holder that stays inactive until the puzzle comes into view, and
// three start points. The item tap has asked for a shuffle.
class PuzzleOpeningTest : public puzzle_test::PuzzleScene {
protected:
  // Homes and start points lie on opposite sides of the scene, so a piece's position tells clearly
  // whether it was scattered or left alone.
  static constexpr std::array<Vec3, 3> kHomes{{{-6.0f, 3.0f, 0.0f}, {-6.0f, 0.0f, 0.0f}, {-6.0f, -3.0f, 0.0f}}};
  static constexpr std::array<Vec3, 3> kStarts{{{2.0f, 2.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {6.0f, -2.0f, 0.0f}}};

  // Members are initialised in the order they are declared: the root must come before the holder
  // and the two behaviours that are built on it.
  GameObject& root = make("Cake");
  GameObject& holder = make("Pieces", &root);
  std::vector<Piece> pieces;
  std::vector<GameObject*> starts;
  puzzle::randomspan& shuffle = root.addBehaviour<puzzle::randomspan>();
  puzzle::ResettingPieces& reset = root.addBehaviour<puzzle::ResettingPieces>();

  PuzzleOpeningTest() {
    // Switched off before the pieces are made, so that their first activation is left to
    // showPieces().
    holder.setActive(false);
    for (std::size_t i = 0; i < kHomes.size(); ++i) {
      pieces.push_back(makePiece("Cake", kHomes[i], {0.0f, 4.0f, 0.0f}, &holder));
      // Both behaviours list the same pieces in the same order; piece i of this list goes to start
      // point i after the shuffle.
      shuffle.dragPieces.push_back(pieces.back().object->handle());
      reset.dragPieces.push_back(pieces.back().object->handle());
    }
    for (const Vec3 at : kStarts) {
      GameObject& start = make("start", &root);
      start.transform().setPosition(at);
      starts.push_back(&start);
      shuffle.spawnPoints.push_back(start.handle());
    }
    store.setString(model::keys::ChosenEpisode, "BA");
    store.setString(model::keys::CLICKEDOBJ, "Cake");
    store.setString(model::keys::Shuffleing, model::values::YES);
  }

  // Lets the root start (it records where the pieces stand), as the scene does before any tap.
  void startScene() {
    settle();
    step();
  }
  // The opening runs within this call: tests read the answered request right after it, without a
  // step in between.
  void showPieces() { holder.setActive(true); }

  // Piece i glides to the start point that the shuffle put at position i.
  [[nodiscard]] Vec3 startOf(std::size_t i) const { return shuffle.spawnPoints[i].get()->transform().position(); }

  // An untouched request is still YES. The wait of 1.2 is longer than the 1.1 after which opened
  // pieces have landed, so a glide that had started anyway would show in the positions.
  void expectNothingOpened() {
    EXPECT_EQ(store.getString(model::keys::Shuffleing), model::values::YES);
    advance(1.2f);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      expectAt(pieces[i].position(), kHomes[i]);
      EXPECT_TRUE(pieces[i].behaviour->enabled());
    }
  }
};

TEST_F(PuzzleOpeningTest, FirstActivationScattersEveryPieceOverTheShuffledStartPoints) {
  startScene();
  pieces[0].object->transform().setPosition({0.0f, 0.0f, 0.0f});  // moved since the root started
  showPieces();

  EXPECT_EQ(store.getString(model::keys::Shuffleing), model::values::NO);
  expectAt(pieces[0].position(), kHomes[0]);  // reset first: it glides from its recorded place
  for (const Piece& piece : pieces) EXPECT_FALSE(piece.behaviour->enabled());

  advance(0.5f);
  for (const Piece& piece : pieces) EXPECT_FALSE(piece.behaviour->enabled()) << "still gliding";
  // Together with the 0.5 before, 1.1 has passed: the glides are over and the pieces can be used
  // again.
  advance(0.6f);
  std::vector<GameObject*> order;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    expectAt(pieces[i].position(), startOf(i));
    EXPECT_TRUE(pieces[i].behaviour->enabled());
    order.push_back(shuffle.spawnPoints[i].get());
  }
  // The shuffle reorders spawnPoints itself, so the original order is kept in starts. A
  // permutation means that no start point was lost or used twice.
  EXPECT_TRUE(std::is_permutation(order.begin(), order.end(), starts.begin()));
}

TEST_F(PuzzleOpeningTest, PiecesActivatedTogetherShuffleOnlyOnce) {
  startScene();
  engine::Random reference(kSeed);
  std::vector<GameObject*> expected = starts;
  // Repeats the expected draws from the same seed: position i swaps with one from i to 2. The last
  // round can only pick itself but still draws a number, which makes three draws for three points.
  for (int i = 0; i < 3; ++i) std::swap(expected[i], expected[reference.range(i, 3)]);

  showPieces();  // three pieces become active at once

  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(shuffle.spawnPoints[i].get(), expected[i]);
  // One shuffle drew exactly three numbers: the generator is where the reference is.
  EXPECT_EQ(world.random().range(0, 1 << 30), reference.range(0, 1 << 30));
}

TEST_F(PuzzleOpeningTest, EveryPieceIsFreeAgainAfterAShuffle) {
  startScene();
  showPieces();
  advance(1.1f);
  // One piece is locked by a real drop on its target and another by its flag, so the new shuffle
  // has to free both.
  dropAt(pieces[1], {0.0f, 4.0f, 0.0f});
  ASSERT_TRUE(pieces[1].behaviour->locked);
  pieces[2].behaviour->locked = true;

  // The pieces must go inactive and the request be set again, because a shuffle is started by an
  // activation that finds the request at YES.
  holder.setActive(false);
  store.setString(model::keys::Shuffleing, model::values::YES);
  showPieces();
  advance(1.1f);
  for (const Piece& piece : pieces) {
    EXPECT_FALSE(piece.behaviour->locked);
    EXPECT_TRUE(piece.behaviour->enabled());
  }
}

TEST_F(PuzzleOpeningTest, PieceDroppedAwayReturnsToWhereItFirstStoodNotToItsStartPoint) {
  startScene();
  showPieces();
  advance(1.1f);
  // If the piece had not left its home, finding it there at the end would prove nothing.
  ASSERT_NE(pieces[0].position(), kHomes[0]);

  // The target is 5 and 8 units away, so this drop is a miss and sends the piece back.
  dropAt(pieces[0], {5.0f, -4.0f, 0.0f});
  advance(0.8f);
  expectAt(pieces[0].position(), kHomes[0]);
}

TEST_F(PuzzleOpeningTest, LaterActivationsDoNotShuffleAgain) {
  startScene();
  showPieces();
  advance(1.1f);
  const Vec3 scattered = pieces[0].position();
  holder.setActive(false);
  // The first opening set the request to NO, so this activation finds nothing to do and the pieces
  // stay where they were scattered.
  showPieces();
  advance(1.1f);
  expectAt(pieces[0].position(), scattered);
}

TEST_F(PuzzleOpeningTest, ForkPuzzleIsFoundByItsTag) {
  // With the name changed, only the tag still matches the clicked "Fork".
  root.setName("ForkPuzzle");
  root.setTag("Fork");
  store.setString(model::keys::CLICKEDOBJ, "Fork");
  startScene();
  showPieces();
  EXPECT_EQ(store.getString(model::keys::Shuffleing), model::values::NO);
  advance(1.1f);
  expectAt(pieces[0].position(), startOf(0));
}

TEST_F(PuzzleOpeningTest, MissingPuzzleLeavesThePiecesAndTheRequestAlone) {
  store.setString(model::keys::CLICKEDOBJ, "Gift");
  startScene();
  showPieces();
  expectNothingOpened();
  EXPECT_TRUE(support::logged("no puzzle found for the item \"Gift\""));
}

TEST_F(PuzzleOpeningTest, PuzzleWithoutItsResetOpensNothing) {
  GameObject& spoon = make("Spoon");
  auto& lone = spoon.addBehaviour<puzzle::randomspan>();
  // The lone shuffle has all the pieces and start points it needs, so the missing reset is the one
  // thing that can stop the opening.
  lone.dragPieces = shuffle.dragPieces;
  lone.spawnPoints = shuffle.spawnPoints;
  store.setString(model::keys::CLICKEDOBJ, "Spoon");
  startScene();
  showPieces();
  expectNothingOpened();
  EXPECT_TRUE(support::logged("puzzle Spoon lacks its shuffle or its reset"));
}

TEST_F(PuzzleOpeningTest, PiecesWithoutAStartPointStayWhereTheyAre) {
  shuffle.spawnPoints.pop_back();
  startScene();
  showPieces();
  EXPECT_EQ(store.getString(model::keys::Shuffleing), model::values::NO);
  // With no start point there is no glide to wait for, so the third piece is usable at once while
  // the other two are under way.
  EXPECT_TRUE(pieces[2].behaviour->enabled());
  advance(1.1f);
  expectAt(pieces[0].position(), startOf(0));
  expectAt(pieces[1].position(), startOf(1));
  expectAt(pieces[2].position(), kHomes[2]);
  EXPECT_TRUE(support::logged("3 pieces but 2 start points"));
}

TEST_F(PuzzleOpeningTest, PuzzleWithoutStartPointsStillFreesItsPieces) {
  shuffle.spawnPoints.clear();
  // The first activation happens without a request, so the lock set below is cleared by the later
  // shuffle and nothing else.
  store.setString(model::keys::Shuffleing, model::values::NO);
  startScene();
  showPieces();
  pieces[0].behaviour->locked = true;
  holder.setActive(false);

  store.setString(model::keys::Shuffleing, model::values::YES);
  showPieces();
  EXPECT_FALSE(pieces[0].behaviour->locked);
  EXPECT_EQ(store.getString(model::keys::Shuffleing), model::values::NO);
  advance(1.1f);
  expectAt(pieces[0].position(), kHomes[0]);
}

TEST_F(PuzzleOpeningTest, ResetBeforeTheRootStartedMovesNothing) {
  settle();  // the root has not started: no positions are recorded yet
  // Called directly, as no opening has taken place. With nothing recorded the reset must leave the
  // pieces alone, not send them to some default position.
  reset.Resetting();
  expectAt(pieces[0].position(), kHomes[0]);
  EXPECT_TRUE(support::logged("3 pieces have no recorded position"));
}

// Needs neither pieces nor start points, since the lists to shuffle are passed in by the tests.
class ShuffleingTest : public support::SceneFixture {
protected:
  puzzle::randomspan& shuffle = make("root").addBehaviour<puzzle::randomspan>();
  ShuffleingTest() { settle(); }
};

TEST_F(ShuffleingTest, EveryOrderIsEquallyLikely) {
  constexpr int kRuns = 24000;  // 1000 expected for each of the 24 orders of four
  std::map<std::vector<int>, int> seen;
  for (int run = 0; run < kRuns; ++run) {
    // Each run starts from the same sorted list. Shuffling the last result again would blend many
    // shuffles together and could hide a bias.
    std::vector<int> list{0, 1, 2, 3};
    ++seen[shuffle.Shuffleing(list)];
  }
  // Has to come before the sum: an order that never turned up is missing from the map, so the loop
  // would not add its share of 1000.
  ASSERT_EQ(seen.size(), 24u);
  double chiSquare = 0.0;
  const double expected = kRuns / 24.0;
  // Adds up how far each count is from 1000: a count of 1050, for example, adds 50 * 50 / 1000 =
  // 2.5.
  for (const auto& [order, count] : seen) chiSquare += (count - expected) * (count - expected) / expected;
  // 23 degrees of freedom: 49.7 is already the 0.1 % tail, so this bound only catches a biased shuffle.
  EXPECT_LT(chiSquare, 60.0);
}

TEST_F(ShuffleingTest, ShufflesInPlaceAndReturnsTheList) {
  std::vector<int> list(10);
  std::iota(list.begin(), list.end(), 0);
  std::vector<int>& returned = shuffle.Shuffleing(list);
  // Same address, so callers get their own list back and not a copy.
  EXPECT_EQ(&returned, &list);
  std::vector<int> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

  // A list of one and an empty list must come back unchanged.
  std::vector<int> single{7};
  EXPECT_EQ(shuffle.Shuffleing(single), std::vector<int>{7});
  std::vector<int> none;
  EXPECT_TRUE(shuffle.Shuffleing(none).empty());
}

}  // namespace
