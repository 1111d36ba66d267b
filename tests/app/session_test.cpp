// The frame loop of a session as a window drives it: fixed 1/60 s steps for the real time that
// passed, none while minimised, and no racing after a stall.
#include <gtest/gtest.h>

#include <sstream>

#include "app/demo_scene.hpp"
#include "app/script.hpp"
#include "app/script_runner.hpp"
#include "app/session.hpp"
#include "engine/memory_progress_store.hpp"
#include "tests/app/frontend_support.hpp"

namespace {

SDL_Event windowEvent(SDL_WindowEventID what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = static_cast<Uint8>(what);
  return event;
}

class SessionLoop : public testing::Test {
protected:
  app::Session session{frontend_test::headlessOptions(), frontend_test::kAssets};

  [[nodiscard]] std::uint64_t frames() { return session.world().time().frameCount; }
};

TEST_F(SessionLoop, RealTimeBecomesWholeFramesOfASixtiethOfASecond) {
  session.stepFor(0.5 / 60.0);
  EXPECT_EQ(frames(), 0u);
  session.stepFor(0.6 / 60.0);  // the two halves make one frame
  EXPECT_EQ(frames(), 1u);
  session.stepFor(2.0 / 60.0);
  EXPECT_EQ(frames(), 3u);
  EXPECT_FLOAT_EQ(session.world().time().deltaTime, app::Session::kFrameSeconds);
}

TEST_F(SessionLoop, AfterAStallItStepsAFewFramesAndLetsTheRestGo) {
  session.stepFor(10.0);
  EXPECT_EQ(frames(), 4u);
  session.stepFor(1.0 / 60.0);
  EXPECT_EQ(frames(), 5u);
}

TEST_F(SessionLoop, MinimisedTheGameStandsStillAndGoesOnWhenRestored) {
  session.handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
  session.stepFor(5.0);
  EXPECT_EQ(frames(), 0u);
  session.handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
  session.stepFor(1.0 / 60.0);
  EXPECT_EQ(frames(), 1u) << "the time away is not made up for";
}

// Sessions on a store the caller keeps are restarts of the game on the same progress.
TEST(SharedStore, EachSessionPlaysOnItAndLeavesItToTheNext) {
  engine::MemoryProgressStore kept;
  const app::ParsedScript tapTheStar = app::parseScript("frames 2\ntap Star\n");
  ASSERT_FALSE(tapTheStar.error);
  for (int run = 1; run <= 2; ++run) {
    app::Session session(frontend_test::headlessOptions(), frontend_test::kAssets, {}, &kept);
    EXPECT_EQ(&session.store(), &kept);
    std::ostringstream out;
    ASSERT_EQ(app::runScript(session, tapTheStar.commands, ".", out, out), app::kScriptPassed) << out.str();
    EXPECT_EQ(kept.getInt(app::kDemoTapsKey), run) << "the taps of every run add up";
  }
}

}  // namespace
