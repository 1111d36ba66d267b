/*
 * Drives a puzzle piece with presses, moves, releases and passing time. The release decides at
 * once: within the tolerance of its target the piece is locked and, if its name belongs to the
 * open episode, counted; otherwise it heads home. The movement that follows is a glide, so lock
 * and counter are checked right after a drop, but the position only after advance(). The later
 * tests cover catching a piece in mid-glide, and the sounds of a press and a drop.
 */
#include "puzzle/puzzle_piece.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math.hpp"
#include "model/constants.hpp"
#include "model/store_keys.hpp"
#include "tests/puzzle/puzzle_scene.hpp"

namespace {

using engine::Vec3;
using model::Constants;
using puzzle_test::Piece;

// The counting test goes through the whole list, so that a snap that raised a second counter would
// be noticed.
constexpr std::array<std::string_view, 6> kCounters{Constants::C_DRAG, Constants::F_DRAG, Constants::G_DRAG,
                                                    Constants::S_DRAG, Constants::H_DRAG, Constants::V_DRAG};

// Pointer positions pass through screen coordinates and glides run in steps, so a small rounding
// error is allowed.
void expectAt(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class PuzzlePieceTest : public puzzle_test::PuzzleScene {
protected:
  // Under "BA" a piece named "Cake" counts for C_DRAG. With an empty episode nothing is counted,
  // so the tests that expect a count rely on this.
  PuzzlePieceTest() { store.setString(model::keys::ChosenEpisode, "BA"); }
};

TEST_F(PuzzlePieceTest, DraggedPieceSitsUnderThePointerClimbsAndGrowsThenGlidesHome) {
  Piece piece = makePiece("Cake", {-3.0f, 0.0f, 0.0f}, {5.0f, 3.0f, 0.0f});
  piece.behaviour->scalepoints = {1.5f, 1.25f};
  settle();

  pressAt(screenOf(Vec3{-2.7f, 0.2f, 0.0f}));  // off the centre: the piece jumps to sit under it
  expectAt(piece.position(), {-2.7f, 0.2f, 0.0f});
  moveTo(screenOf(Vec3{1.0f, -2.0f, 0.0f}));
  expectAt(piece.position(), {1.0f, -2.0f, 0.0f});
  EXPECT_TRUE(piece.behaviour->isDragging);
  EXPECT_EQ(piece.renderer->sortingOrder, 20);  // 10 more for every frame of the drag
  EXPECT_EQ(piece.object->transform().localScale(), (Vec3{1.5f, 1.25f, 0.0f}));

  // The piece is let go 4 and 5 units from its target, far beyond the tolerance, so it goes home.
  // Its order drops to 5 at the release, while place and scale need the glide's time.
  releaseAt(screenOf(Vec3{1.0f, -2.0f, 0.0f}));
  EXPECT_FALSE(piece.behaviour->isDragging);
  EXPECT_EQ(piece.renderer->sortingOrder, 5);
  advance(0.8f);
  expectAt(piece.position(), {-3.0f, 0.0f, 0.0f});
  EXPECT_EQ(piece.object->transform().localScale(), (Vec3{1.0f, 1.0f, 0.0f}));
  EXPECT_FALSE(piece.behaviour->locked);
  EXPECT_EQ(store.getInt(Constants::C_DRAG), 0);
}

TEST_F(PuzzlePieceTest, APieceGlidingHomeIsPickedUpWhereTheFingerCatchesIt) {
  Piece piece = makePiece("Cake", {-6.0f, 0.0f, 0.0f}, {5.0f, 3.0f, 0.0f});
  settle();
  dropAt(piece, {2.0f, -2.0f, 0.0f});
  advance(0.2f);  // on its way home
  const Vec3 caught = piece.position();
  // Guards the test itself: the piece must still be more than half a unit from its home at x = -6,
  // or it would be picked up after landing.
  ASSERT_GT(caught.x, -5.5f);
  pressAt(screenOf(caught));
  moveTo(screenOf(Vec3{4.6f, 2.6f, 0.0f}));
  // The finger holds still while time passes. A glide home that had not been stopped by the press
  // would pull the piece away from the pointer here.
  advance(0.5f);
  expectAt(piece.position(), {4.6f, 2.6f, 0.0f});
  releaseAt(screenOf(Vec3{4.6f, 2.6f, 0.0f}));
  advance(0.5f);
  expectAt(piece.position(), {5.0f, 3.0f, 0.0f});
  EXPECT_TRUE(piece.behaviour->locked);
}

// The counterpart to the glide home: dropped 1 unit off on each axis, the piece is already locked,
// so a press one frame later can neither stop nor redirect it.
TEST_F(PuzzlePieceTest, APieceGlidingIntoItsPlaceStaysOnItsWay) {
  Piece piece = makePiece("Cake", {-6.0f, 0.0f, 0.0f}, {5.0f, 3.0f, 0.0f});
  settle();
  dropAt(piece, {4.0f, 2.0f, 0.0f});
  step();
  press(*piece.object);
  moveTo(screenOf(Vec3{-3.0f, -3.0f, 0.0f}));
  advance(0.5f);
  expectAt(piece.position(), {5.0f, 3.0f, 0.0f});
}

// Released at the given offset from its place (default tolerance 2): snap or return.
struct ToleranceCase {
  float dx;
  float dy;
  bool snaps;
};

// Brings the offsets in as parameters on top of the usual scene, so each offset runs as a test of
// its own with a fresh piece.
class PuzzlePieceToleranceTest : public PuzzlePieceTest, public ::testing::WithParamInterface<ToleranceCase> {};

TEST_P(PuzzlePieceToleranceTest, SnapsWithinTheToleranceOnEachAxisAndReturnsBeyondIt) {
  const ToleranceCase c = GetParam();
  const Vec3 home{-6.0f, -3.0f, 0.0f};
  const Vec3 place{1.0f, -1.0f, 0.0f};
  Piece piece = makePiece("Cake", home, place);
  settle();

  // For the offset 2.0001 the piece is let go at x = 3.0001. Floats near 3 are about 2.4e-7 apart,
  // so the extra 0.0001 survives the addition and the case really lies beyond the bound.
  dropAt(piece, {place.x + c.dx, place.y + c.dy, 0.0f});
  EXPECT_EQ(piece.behaviour->locked, c.snaps);
  EXPECT_EQ(store.getInt(Constants::C_DRAG), c.snaps ? 1 : 0);
  advance(0.8f);
  expectAt(piece.position(), c.snaps ? place : home);
  EXPECT_EQ(piece.renderer->sortingOrder, 5);
}

// Exactly 2 on both axes still snaps. In the last two cases one axis is well inside and the other
// just outside, which shows that both must fit.
INSTANTIATE_TEST_SUITE_P(Offsets, PuzzlePieceToleranceTest,
                         ::testing::Values(ToleranceCase{2.0f, 2.0f, true}, ToleranceCase{-2.0f, -2.0f, true},
                                           ToleranceCase{2.0001f, 0.0f, false}, ToleranceCase{0.0f, 2.0001f, false},
                                           ToleranceCase{-2.0001f, 1.0f, false},
                                           ToleranceCase{1.0f, -2.0001f, false}));

// Unlike a miss, where the order falls back to 5 at the release, a snap keeps it raised during the
// glide and lowers it on landing.
TEST_F(PuzzlePieceTest, SnappingKeepsTheRaisedOrderUntilThePieceHasLanded) {
  Piece piece = makePiece("Cake", {-4.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
  settle();
  dropAt(piece, {0.5f, 0.5f, 0.0f});
  EXPECT_GT(piece.renderer->sortingOrder, 5);
  advance(0.5f);
  EXPECT_EQ(piece.renderer->sortingOrder, 5);
}

// A snapped piece counts for the item whose piece name it has in the open episode.
struct CountCase {
  const char* episode;
  const char* objName;
  std::optional<std::string_view> counter;
};

class PuzzlePieceCountTest : public PuzzlePieceTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(PuzzlePieceCountTest, CountsByEpisodeAndPieceName) {
  const CountCase c = GetParam();
  // Replaces the "BA" from the base fixture, and has to come before the drop, since the snap is
  // counted there.
  store.setString(model::keys::ChosenEpisode, c.episode);
  Piece piece = makePiece(c.objName, {-5.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 0.0f});
  settle();

  dropAt(piece, {2.0f, 2.0f, 0.0f});
  EXPECT_TRUE(piece.behaviour->locked);  // counted or not, the piece is in its place
  for (std::string_view counter : kCounters) {
    // An empty optional equals no counter, so for names that do not count, all six are expected to
    // be 0.
    EXPECT_EQ(store.getInt(counter), c.counter == counter ? 1 : 0) << "counter " << counter;
  }
  if (!c.counter) {
    EXPECT_TRUE(support::logged("nothing is counted"));
  }
}

// The same item has different piece names by episode: in "WW" it is "VHat" that counts, and plain
// "Hat" does not. The case "ba" shows that upper and lower case matter in the episode.
INSTANTIATE_TEST_SUITE_P(Names, PuzzlePieceCountTest,
                         ::testing::Values(CountCase{"WW", "VHat", Constants::H_DRAG}, CountCase{"WW", "Hat", {}},
                                           CountCase{"BA", "Cake", Constants::C_DRAG},
                                           CountCase{"JP", "JCar", Constants::V_DRAG},
                                           CountCase{"BB", "BSpoon", Constants::S_DRAG},
                                           CountCase{"SS", "SFork", Constants::F_DRAG},
                                           CountCase{"WF", "WGift", Constants::G_DRAG},
                                           CountCase{"", "Cake", {}}, CountCase{"ba", "Cake", {}}));

TEST_F(PuzzlePieceTest, LockedPieceStillSoundsWhenPressedButDoesNotMove) {
  Piece piece = makePiece("Cake", {-4.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 0.0f});
  settle();
  dropAt(piece, {2.0f, 1.0f, 0.0f});
  advance(1.0f);
  // Silenced first, so that a playing source after the press can only come from that press.
  piece.sound->stop();

  press(*piece.object);
  EXPECT_TRUE(piece.sound->isPlaying());
  moveTo(screenOf(Vec3{-3.0f, -3.0f, 0.0f}));
  expectAt(piece.position(), {2.0f, 1.0f, 0.0f});
  // This release is far from the target, yet a locked piece is neither sent home nor judged again.
  releaseAt(screenOf(Vec3{-3.0f, -3.0f, 0.0f}));
  advance(1.0f);
  expectAt(piece.position(), {2.0f, 1.0f, 0.0f});
  EXPECT_EQ(store.getInt(Constants::C_DRAG), 1);  // counted once, on the snap
}

TEST_F(PuzzlePieceTest, PressDoesNotRestartASoundThatIsStillPlaying) {
  Piece piece = makePiece("Cake", {0.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f});
  settle();
  press(*piece.object);
  step(30);
  const float playedFor = piece.sound->playbackTime();
  release(*piece.object);
  press(*piece.object);
  // A restart would bring the playback time back to about zero, below playedFor; a larger value
  // shows that the first playback simply ran on.
  EXPECT_GT(piece.sound->playbackTime(), playedFor);
}

TEST_F(PuzzlePieceTest, PieceWithoutATargetGlidesHome) {
  Piece piece = makePiece("Cake", {-4.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
  // Only the handle is emptied. The target object still stands at the very spot of the drop, so
  // going home proves that the piece goes by its handle.
  piece.behaviour->targetPiecePosition.reset();
  settle();
  dropAt(piece, {0.0f, 0.0f, 0.0f});
  advance(0.8f);
  expectAt(piece.position(), {-4.0f, 0.0f, 0.0f});
  EXPECT_FALSE(piece.behaviour->locked);
  EXPECT_TRUE(support::logged("puzzle piece target"));
}

}  // namespace

// The piece's own sounds take turns on its one source: a drop must not leave the next pick-up
// sounding like the last drop.
TEST_F(PuzzlePieceTest, PicksUpSnapsAndMissesWithItsOwnSounds) {
  const engine::AudioClipRef pickUp = engine::makeAudioClip("pick up", 0.2f);
  const engine::AudioClipRef snap = engine::makeAudioClip("snap", 0.3f);
  const engine::AudioClipRef wrong = engine::makeAudioClip("wrong", 0.4f);
  Piece piece = makePiece("Cake", {-4.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 0.0f});
  piece.behaviour->pickUpSound = pickUp;
  piece.behaviour->snapSound = snap;
  piece.behaviour->wrongPlaceSound = wrong;
  settle();

  press(*piece.object);
  EXPECT_EQ(piece.sound->clip(), pickUp);
  EXPECT_TRUE(piece.sound->isPlaying());
  // Lies 3 and 4 units from the target, so the release is a miss.
  piece.object->transform().setPosition({-1.0f, -3.0f, 0.0f});
  releaseAt(screenOf(Vec3{-1.0f, -3.0f, 0.0f}));
  EXPECT_EQ(piece.sound->clip(), wrong);
  EXPECT_TRUE(piece.sound->isPlaying());
  // Gives the piece time to get home, so that the next press starts a fresh pick-up.
  advance(1.0f);

  press(*piece.object);
  EXPECT_EQ(piece.sound->clip(), pickUp) << "picked up again, it sounds like a pick-up";
  piece.object->transform().setPosition({2.0f, 1.0f, 0.0f});
  releaseAt(screenOf(Vec3{2.0f, 1.0f, 0.0f}));
  EXPECT_EQ(piece.sound->clip(), snap);
  EXPECT_TRUE(piece.sound->isPlaying());
}

TEST_F(PuzzlePieceTest, APieceWithoutDropSoundsDropsInSilence) {
  Piece piece = makePiece("Cake", {-4.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 0.0f});
  settle();
  press(*piece.object);
  // The press has started the source's own clip; it is stopped so that any sound after the release
  // would have to come from the drop.
  piece.sound->stop();
  piece.object->transform().setPosition({2.0f, 1.0f, 0.0f});
  releaseAt(screenOf(Vec3{2.0f, 1.0f, 0.0f}));
  EXPECT_FALSE(piece.sound->isPlaying());
  EXPECT_TRUE(piece.behaviour->locked);
}
