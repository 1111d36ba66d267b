/*
 * Checks the two ways a behaviour can wait, timed calls found by name and coroutine routines, and
 * the clocks both depend on. Each test starts calls or routines on one settled object, advances
 * the world by frames or seconds, and reads the counters that the behaviour raises. The two differ
 * when their object is deactivated: a timed call still comes, while a routine ends for good.
 */
#include <string>
#include <vector>

#include "engine/routine.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using engine::Behaviour;
using engine::GameObject;
using engine::Routine;

// A behaviour with one operation reachable by a timed call, and routines to start.
class Timed final : public Behaviour {
public:
  Timed() {
    registerCall("StartGGLogo", [this] { ++calls; });
  }
  // Counts only after the wait, so a routine that was dropped or is still waiting leaves
  // routineSteps untouched.
  Routine waitThenCount(float seconds) {
    co_await engine::waitSeconds(seconds);
    ++routineSteps;
  }
  Routine countEveryFrame() {
    for (;;) {
      ++routineSteps;
      co_await engine::nextFrame();
    }
  }
  Routine waitForFlag() {
    // The condition captures this and reads the flag anew when it is asked, so a test can change
    // the flag between frames.
    co_await engine::waitUntil([this] { return flag; });
    ++routineSteps;
  }

  int calls = 0;
  int routineSteps = 0;
  bool flag = false;
};

class TimingTest : public support::SceneFixture {
protected:
  GameObject& object = make("Timed");
  // Depends on object, which must stay declared above it because members are initialized in order
  // of declaration.
  Timed& timed = object.addBehaviour<Timed>();
  void SetUp() override { settle(); }
};

TEST_F(TimingTest, TimedCallRunsOnceAfterItsDelay) {
  timed.invoke("StartGGLogo", 0.5f);
  advance(0.49f);
  EXPECT_EQ(timed.calls, 0);
  // The total is now 0.51 seconds, just past the delay of 0.5. The long advance that follows shows
  // that the call does not repeat.
  advance(0.02f);
  EXPECT_EQ(timed.calls, 1);
  advance(2.0f);
  EXPECT_EQ(timed.calls, 1);
}

TEST_F(TimingTest, SeveralPendingCallsOfOneNameAllRun) {
  timed.invoke("StartGGLogo", 0.1f);
  // A second call of the same name is queued beside the first and does not replace it, even with
  // the same delay.
  timed.invoke("StartGGLogo", 0.1f);
  timed.invoke("StartGGLogo", 0.2f);
  EXPECT_TRUE(timed.isInvoking("StartGGLogo"));
  advance(0.3f);
  EXPECT_EQ(timed.calls, 3);
  EXPECT_FALSE(timed.isInvoking("StartGGLogo"));
}

TEST_F(TimingTest, TimedCallSurvivesDeactivationAndEndsWithTheObject) {
  timed.invoke("StartGGLogo", 0.1f);
  object.setActive(false);
  advance(0.2f);
  EXPECT_EQ(timed.calls, 1);

  GameObject& other = make("Other");
  Timed& doomed = other.addBehaviour<Timed>();
  settle();
  doomed.invoke("StartGGLogo", 0.1f);
  world.destroy(other);
  advance(0.2f);  // nothing runs on the freed behaviour (the sanitizers would see it)
  SUCCEED();
}

TEST_F(TimingTest, TimeScaleZeroFreezesGameTimeButNotUpdatesOrRealTime) {
  timed.invoke("StartGGLogo", 0.1f);
  timed.startRoutine(timed.waitThenCount(0.1f));
  world.setTimeScale(0.0f);
  // Kept to show that the game clock does not move at all, not merely that it moves little.
  const double before = world.time().time;
  advance(1.0f);
  EXPECT_EQ(timed.calls, 0);
  EXPECT_EQ(timed.routineSteps, 0);
  EXPECT_EQ(world.time().time, before);
  EXPECT_EQ(world.time().deltaTime, 0.0f);
  EXPECT_GT(world.time().unscaledDeltaTime, 0.0f);
  world.setTimeScale(1.0f);
  // Both waits were still pending, and 0.2 seconds of running game time are enough for their 0.1.
  advance(0.2f);
  EXPECT_EQ(timed.calls, 1);
  EXPECT_EQ(timed.routineSteps, 1);
}

TEST_F(TimingTest, RoutineWaitsSecondsOfGameTime) {
  timed.startRoutine(timed.waitThenCount(1.0f));
  advance(0.98f);
  EXPECT_EQ(timed.routineSteps, 0);
  // 0.98 seconds fall short of the one-second wait, and the total of 1.02 passes it.
  advance(0.04f);
  EXPECT_EQ(timed.routineSteps, 1);
}

TEST_F(TimingTest, RoutineRunsToItsFirstWaitAtOnceThenOncePerFrame) {
  timed.startRoutine(timed.countEveryFrame());
  // startRoutine itself runs the body up to its first co_await, so one step is counted before any
  // frame; three frames make it four.
  EXPECT_EQ(timed.routineSteps, 1);
  step(3);
  EXPECT_EQ(timed.routineSteps, 4);
}

TEST_F(TimingTest, RoutineWaitsUntilItsConditionHolds) {
  timed.startRoutine(timed.waitForFlag());
  step(5);
  EXPECT_EQ(timed.routineSteps, 0);
  timed.flag = true;
  step();
  EXPECT_EQ(timed.routineSteps, 1);
}

TEST_F(TimingTest, RoutinesEndWhenTheObjectIsDeactivatedOrDestroyed) {
  timed.startRoutine(timed.countEveryFrame());
  step();
  object.setActive(false);
  // No frame passes between the two calls, so the routine must end in setActive(false) itself and
  // not at a later check.
  object.setActive(true);
  step(3);
  EXPECT_EQ(timed.routineSteps, 2) << "deactivation ended the routine for good";

  timed.startRoutine(timed.countEveryFrame());
  world.destroy(object);
  step(3);
  SUCCEED() << "the destroyed routine never resumes (the sanitizers would see it)";
}

TEST_F(TimingTest, RoutineCannotStartOnAnInactiveObject) {
  object.setActive(false);
  timed.startRoutine(timed.countEveryFrame());
  step(2);
  // Not even the part before the first wait ran. Calling countEveryFrame only creates the routine;
  // startRoutine is what would run it.
  EXPECT_EQ(timed.routineSteps, 0);
}

TEST_F(TimingTest, ClocksAdvanceFrameByFrame) {
  step(3);
  // The settle in SetUp is not counted as a frame.
  EXPECT_EQ(world.time().frameCount, 3u);
  EXPECT_FLOAT_EQ(world.time().deltaTime, kFrameSeconds);
  EXPECT_NEAR(world.time().time, 3 * kFrameSeconds, 1e-6);
  EXPECT_NEAR(world.time().unscaledTime, 3 * kFrameSeconds, 1e-6);
  world.setTimeScale(0.5f);
  step();
  EXPECT_FLOAT_EQ(world.time().deltaTime, kFrameSeconds * 0.5f);
}

}  // namespace
