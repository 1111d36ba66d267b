/*
 * Checks that tweens move and scale objects along the right curve and that their callbacks come
 * once or not at all. A tween is started through world.tweens(), takes its start value when it
 * first advances, and moves on with game time as the world steps. Reaching the duration runs the
 * callback; cancelling, replacing or destroying the object ends the tween without it. Most tests
 * step by a large part of the duration, so that the expected positions can be worked out by hand.
 */
#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tween.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using engine::Ease;
using engine::GameObject;
using engine::Vec3;

// Wide enough for float rounding in the easing and in the conversion between world and local
// space.
constexpr float kNear = 1e-4f;

void expectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, kNear);
  EXPECT_NEAR(actual.y, expected.y, kNear);
  EXPECT_NEAR(actual.z, expected.z, kNear);
}

class TweenTest : public support::SceneFixture {
protected:
  GameObject& piece = make("Piece");
  engine::Tweens& tweens = world.tweens();
  // All callbacks from countCompletion raise this one counter, so a test with several tweens
  // checks their sum.
  int completions = 0;

  void SetUp() override { settle(); }
  std::function<void()> countCompletion() {
    return [this] { ++completions; };
  }
};

TEST_F(TweenTest, LinearMoveReachesItsMidpointAndCompletesOnce) {
  const engine::TweenId id = tweens.move(piece, {10.0f, 4.0f, 2.0f}, 1.0f, Ease::Linear, countCompletion());
  // One single frame of half a second, unlike step(), which uses the fixture's short frames. Half
  // the way from the origin to 10, 4, 2 is 5, 2, 1.
  world.step(0.5f);
  expectNear(piece.transform().position(), {5.0f, 2.0f, 1.0f});
  EXPECT_TRUE(tweens.isRunning(id));
  EXPECT_EQ(completions, 0);

  world.step(0.5f);
  expectNear(piece.transform().position(), {10.0f, 4.0f, 2.0f});
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tweens.isRunning(id));

  advance(1.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, FrameByFrameTheTweenEndsInTheFrameThatReachesItsDuration) {
  tweens.move(piece, {1.0f, 0.0f, 0.0f}, 1.0f, Ease::Linear, countCompletion());
  // The sixtieth frame must complete the tween. Rounding in the summed frame times must not push
  // the end into the frame after it.
  step(59);
  EXPECT_EQ(completions, 0);
  step();
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EasingCurvesShapeTheWay) {
  // Progress goes in and comes out as a fraction. At a quarter of the time the default gives 1 -
  // 0.75 * 0.75 = 0.4375 and the sine about 0.146. The last row passes 2.0, beyond the end, and
  // must be held at 1.
  struct Case {
    Ease ease;
    float at;
    float expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::SineInOut, 0.25f, 0.5f * (1.0f - std::cos(std::numbers::pi_v<float> * 0.25f))},
      {Ease::SineInOut, 0.5f, 0.5f},
      {Ease::Default, 0.25f, 1.0f - 0.75f * 0.75f},  // the default eases out: quick first, gentle last
      {Ease::Default, 1.0f, 1.0f},
      {Ease::SineInOut, 2.0f, 1.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(engine::easeProgress(c.ease, c.at), c.expected, kNear);

  tweens.move(piece, {8.0f, 0.0f, 0.0f}, 1.0f);  // default easing
  // Runs beside the move on the same object. The scale starts at 1, so on the way to 3 a quarter
  // of the time gives 1 + 2 * 0.146, about 1.29, while the move has reached 8 * 0.4375 = 3.5.
  tweens.scale(piece, {3.0f, 3.0f, 1.0f}, 1.0f, Ease::SineInOut);
  world.step(0.25f);
  EXPECT_NEAR(piece.transform().position().x, 8.0f * (1.0f - 0.75f * 0.75f), kNear);
  const float sine = 0.5f * (1.0f - std::cos(std::numbers::pi_v<float> * 0.25f));
  expectNear(piece.transform().localScale(), {1.0f + 2.0f * sine, 1.0f + 2.0f * sine, 1.0f});
}

TEST_F(TweenTest, MoveIsInWorldSpaceAndScaleIsLocal) {
  GameObject& board = make("Board");
  board.transform().setLocalPosition({5.0f, 0.0f, 0.0f});
  board.transform().setLocalScale({2.0f, 2.0f, 1.0f});
  GameObject& tile = make("Tile", &board);
  settle();
  tweens.move(tile, {9.0f, 4.0f, 0.0f}, 0.5f);
  tweens.scale(tile, {0.5f, 0.5f, 1.0f}, 0.5f);
  world.step(0.5f);
  expectNear(tile.transform().position(), {9.0f, 4.0f, 0.0f});
  // The board stands at 5 with a scale of 2, so world 9 is (9 - 5) / 2 = 2 in its space, and world
  // 4 is 2. The scale target is not converted and arrives as given.
  expectNear(tile.transform().localPosition(), {2.0f, 2.0f, 0.0f});
  expectNear(tile.transform().localScale(), {0.5f, 0.5f, 1.0f});
}

// The puzzle's reset places each piece right after its shuffle tween was started and before the
// tween first advances: the piece must glide from the reset position.
TEST_F(TweenTest, StartIsTakenAtTheFirstAdvanceNotAtCreation) {
  piece.transform().setPosition({-20.0f, -20.0f, 0.0f});
  tweens.move(piece, {10.0f, 0.0f, 0.0f}, 1.0f, Ease::Linear);
  piece.transform().setPosition({4.0f, 0.0f, 0.0f});
  world.step(0.5f);
  // Halfway from 4 to 10 is 7. A start taken at creation would give -5, halfway from -20.
  expectNear(piece.transform().position(), {7.0f, 0.0f, 0.0f});
}

TEST_F(TweenTest, ZeroDurationLandsAtTheNextAdvance) {
  tweens.scale(piece, {2.0f, 2.0f, 2.0f}, 0.0f, Ease::Default, countCompletion());
  // Even with nothing to wait for, the callback does not run inside the call that starts the
  // tween, so a caller can finish its own work first.
  EXPECT_EQ(completions, 0);
  step();
  expectNear(piece.transform().localScale(), {2.0f, 2.0f, 2.0f});
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweensAndTheirCompletion) {
  tweens.move(piece, {10.0f, 0.0f, 0.0f}, 1.0f, Ease::Linear, countCompletion());
  GameObject& other = make("Other");
  settle();
  // Has no duration left to wait for, yet must not complete while game time stands still.
  tweens.scale(other, {3.0f, 3.0f, 3.0f}, 0.0f, Ease::Default, countCompletion());
  world.setTimeScale(0.0f);
  advance(2.0f);
  expectNear(piece.transform().position(), {0.0f, 0.0f, 0.0f});
  expectNear(other.transform().localScale(), {1.0f, 1.0f, 1.0f});
  EXPECT_EQ(completions, 0);

  world.setTimeScale(1.0f);
  world.step(0.5f);
  // The move has lost nothing to the frozen two seconds: half a second of game time brings it to
  // its midpoint.
  expectNear(piece.transform().position(), {5.0f, 0.0f, 0.0f});
  EXPECT_EQ(completions, 1);  // the zero-length one
}

TEST_F(TweenTest, DestroyedObjectEndsItsTweenWithoutTheCallback) {
  const engine::TweenId id = tweens.move(piece, {10.0f, 0.0f, 0.0f}, 1.0f, Ease::Linear, countCompletion());
  world.step(0.5f);
  world.destroy(piece);
  // The step would also have completed the move, so the destruction has to be noticed before the
  // callback is due.
  world.step(0.5f);  // marked, not yet freed: the tween must already end
  EXPECT_FALSE(tweens.isRunning(id));
  advance(1.0f);  // freed: nothing touches it (the sanitizers would see it)
  EXPECT_EQ(completions, 0);
}

// The quit confirmation freezes game time; a piece destroyed meanwhile must let go of its tween
// and of what the callback holds.
TEST_F(TweenTest, DestroyedObjectEndsItsTweenAlsoWhileTimeIsFrozen) {
  auto held = std::make_shared<int>(0);
  const std::weak_ptr<int> watch = held;
  const engine::TweenId id = tweens.move(piece, {10.0f, 0.0f, 0.0f}, 1.0f, Ease::Linear, [held] { ++*held; });
  // From here on the callback owns the only reference, so the weak pointer expires exactly when
  // the callback is destroyed.
  held.reset();
  world.setTimeScale(0.0f);
  world.destroy(piece);
  // This frame adds no game time, so looking for destroyed objects must not depend on time
  // passing.
  step();
  EXPECT_FALSE(tweens.isRunning(id));
  EXPECT_TRUE(watch.expired()) << "the callback and its captures are gone";
}

TEST_F(TweenTest, InactiveObjectKeepsTweening) {
  tweens.move(piece, {10.0f, 0.0f, 0.0f}, 1.0f, Ease::Linear, countCompletion());
  // Unlike a routine, a tween does not end with deactivation: it moves the hidden object on and
  // still calls back.
  piece.setActive(false);
  world.step(1.0f);
  expectNear(piece.transform().position(), {10.0f, 0.0f, 0.0f});
  EXPECT_EQ(completions, 1);
}

// A piece released to snap while its glide back is still running must end on its target: the
// new move replaces the old one, whose callback never comes.
TEST_F(TweenTest, NewMoveReplacesTheRunningMoveOfThatObject) {
  // Counted apart from completions, so a late callback of the replaced move cannot pass for one of
  // the two expected.
  int returned = 0;
  const engine::TweenId back = tweens.move(piece, {-10.0f, 0.0f, 0.0f}, 0.7f, Ease::Default, [&] { ++returned; });
  tweens.scale(piece, {2.0f, 2.0f, 1.0f}, 0.7f, Ease::SineInOut, countCompletion());
  world.step(0.1f);
  tweens.move(piece, {10.0f, 0.0f, 0.0f}, 0.4f, Ease::Default, countCompletion());
  // The old move ends inside the call that starts the new one, with no frame in between. Otherwise
  // both would write the position in the next frame.
  EXPECT_FALSE(tweens.isRunning(back));
  advance(1.0f);
  expectNear(piece.transform().position(), {10.0f, 0.0f, 0.0f});
  expectNear(piece.transform().localScale(), {2.0f, 2.0f, 1.0f});  // the scale ran on beside the moves
  EXPECT_EQ(returned, 0);
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, CancelEndsWithoutTheCallback) {
  GameObject& other = make("Other");
  settle();
  tweens.move(piece, {10.0f, 0.0f, 0.0f}, 1.0f, Ease::Linear, countCompletion());
  tweens.scale(piece, {2.0f, 2.0f, 2.0f}, 1.0f, Ease::Linear, countCompletion());
  const engine::TweenId kept = tweens.move(other, {10.0f, 0.0f, 0.0f}, 1.0f, Ease::Linear, countCompletion());
  const engine::TweenId single = tweens.scale(other, {2.0f, 2.0f, 2.0f}, 1.0f, Ease::Linear, countCompletion());
  world.step(0.5f);
  // Given an object, cancel ends its move and its scale together; given an id, it ends just that
  // tween and leaves the object's other one running.
  tweens.cancel(piece);
  tweens.cancel(single);
  advance(1.0f);
  // A cancelled tween leaves the object where it was, here halfway; it neither jumps to the target
  // nor returns to the start.
  expectNear(piece.transform().position(), {5.0f, 0.0f, 0.0f});
  expectNear(other.transform().localScale(), {1.5f, 1.5f, 1.5f});
  EXPECT_FALSE(tweens.isRunning(kept));
  // Four tweens were started with the counting callback, and only the kept move reached its end.
  EXPECT_EQ(completions, 1);
}

// Scenes ask every frame whether a tween of theirs still runs; the answer is right for every
// tween however many others start, end or are cancelled around it.
TEST_F(TweenTest, EachTweenAnswersForItselfAmongMany) {
  std::vector<GameObject*> stars;
  for (int i = 0; i < 8; ++i) stars.push_back(&make("Star" + std::to_string(i)));
  settle();
  std::vector<engine::TweenId> ids;
  for (int i = 0; i < 8; ++i) {
    // The durations rise from 0.1 to 0.8 seconds, so a single step ends some of them and leaves
    // the rest running.
    ids.push_back(tweens.scale(*stars[static_cast<std::size_t>(i)], {2.0f, 2.0f, 1.0f}, 0.1f * static_cast<float>(i + 1)));
  }
  tweens.cancel(ids[2]);
  tweens.cancel(ids[5]);
  // Tweens 0 and 1, of 0.1 and 0.2 seconds, are over. With 2 and 5 cancelled, 3, 4, 6 and 7 are
  // left.
  world.step(0.25f);  // the first two reach their ends
  const std::vector<bool> running = {false, false, false, true, true, false, true, true};
  for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(tweens.isRunning(ids[i]), running[i]) << i;
  // Ids that belong to no tween, such as 0 or one past the last issued, are answered with false
  // and are no error.
  EXPECT_FALSE(tweens.isRunning(0));
  EXPECT_FALSE(tweens.isRunning(ids.back() + 1));
  const engine::TweenId again = tweens.scale(*stars[3], {3.0f, 3.0f, 1.0f}, 1.0f);  // replaces the running one
  EXPECT_FALSE(tweens.isRunning(ids[3]));
  EXPECT_TRUE(tweens.isRunning(again));
  tweens.cancel(ids[6]);
  // Now 0.35 seconds have passed: the 0.7 of tween 6 were not over, so only the cancel explains
  // its end, while tween 7 needs 0.8 and runs on.
  world.step(0.1f);
  EXPECT_FALSE(tweens.isRunning(ids[6]));
  EXPECT_TRUE(tweens.isRunning(ids[7]));
  EXPECT_TRUE(tweens.isRunning(again));
}

TEST_F(TweenTest, CallbacksMayStartAndCancelTweens) {
  GameObject& other = make("Other");
  settle();
  std::vector<std::string> order;
  // Many tweens, so that the list grows past its capacity while a callback runs.
  std::vector<GameObject*> crowd;
  for (int i = 0; i < 40; ++i) crowd.push_back(&make("Crowd" + std::to_string(i)));
  settle();
  // Runs in the middle of an advance and changes the very list being advanced: it cancels a tween,
  // adds forty, and starts a new move for the piece whose move has just ended.
  tweens.move(piece, {10.0f, 0.0f, 0.0f}, 0.5f, Ease::Linear, [&] {
    order.push_back("there");
    // The other move is only halfway here, so its callback must never reach the order list.
    tweens.cancel(other);
    for (GameObject* member : crowd) tweens.move(*member, {1.0f, 0.0f, 0.0f}, 0.5f);
    tweens.move(piece, {0.0f, 0.0f, 0.0f}, 0.5f, Ease::Linear, [&] { order.push_back("back"); });
  });
  tweens.move(other, {10.0f, 0.0f, 0.0f}, 1.0f, Ease::Linear, [&] { order.push_back("other"); });
  world.step(0.5f);
  // Had the new move advanced in the same step, its full 0.5 seconds would already have brought
  // the piece back to 0.
  expectNear(piece.transform().position(), {10.0f, 0.0f, 0.0f});  // the new tween waits for the next frame
  world.step(0.25f);
  expectNear(piece.transform().position(), {5.0f, 0.0f, 0.0f});
  world.step(0.25f);
  expectNear(piece.transform().position(), {0.0f, 0.0f, 0.0f});
  expectNear(crowd.back()->transform().position(), {1.0f, 0.0f, 0.0f});
  advance(1.0f);
  EXPECT_EQ(order, (std::vector<std::string>{"there", "back"}));
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndOthersStillComplete) {
  GameObject& other = make("Other");
  settle();
  // Both moves end in the same step and this one was started first. The exception must not leave
  // world.step or keep the other from completing.
  tweens.move(piece, {1.0f, 0.0f, 0.0f}, 0.1f, Ease::Linear, [] { throw std::runtime_error("boom"); });
  tweens.move(other, {1.0f, 0.0f, 0.0f}, 0.1f, Ease::Linear, countCompletion());
  world.step(0.2f);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(support::logged("boom"));
}

}  // namespace
