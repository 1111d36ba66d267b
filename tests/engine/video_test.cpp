#include <cmath>
#include <limits>

#include "engine/video.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using engine::VideoPlayer;

class VideoTest : public support::SceneFixture {
protected:
  engine::GameObject& screen = make("Screen");
  VideoPlayer& player = screen.addBehaviour<VideoPlayer>();
  int ends = 0;

  void SetUp() override {
    player.setClip(engine::makeVideoClip("ThemeSong", 1.0f));
    player.loopPointReached.addListener([this](VideoPlayer& reached) {
      EXPECT_EQ(&reached, &player);
      ++ends;
    });
    settle();
  }
};

TEST_F(VideoTest, EndIsReachedOnceAndThePlayerHoldsItsLastPicture) {
  player.play();
  advance(0.5f);
  EXPECT_NEAR(player.playbackTime(), 0.5f, 1e-3f);
  EXPECT_EQ(ends, 0);
  world.step(3.0f);  // one long frame past the end
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.playbackTime(), 1.0f);
  advance(1.0f);
  EXPECT_EQ(ends, 1);

  player.play();  // a finished video starts over
  EXPECT_EQ(player.playbackTime(), 0.0f);
  advance(1.1f);
  EXPECT_EQ(ends, 2);
}

TEST_F(VideoTest, StopRewindsAndAStoppedVideoNeverReachesItsEnd) {
  player.play();
  advance(0.6f);
  player.play();  // playing already: goes on
  EXPECT_NEAR(player.playbackTime(), 0.6f, 1e-3f);
  player.stop();
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.playbackTime(), 0.0f);
  advance(2.0f);
  EXPECT_EQ(ends, 0);

  player.play();
  advance(0.5f);
  EXPECT_NEAR(player.playbackTime(), 0.5f, 1e-3f);
}

TEST_F(VideoTest, RunsOnRealTimeAndLoopsRaiseEveryLoopPoint) {
  world.setTimeScale(0.0f);
  player.setLoop(true);
  player.play();
  advance(2.5f);
  EXPECT_TRUE(player.isPlaying());
  EXPECT_NEAR(player.playbackTime(), 0.5f, 1e-3f);
  EXPECT_EQ(ends, 2);
}

TEST_F(VideoTest, DeactivationStopsAndNoClipPlaysNothing) {
  player.play();
  advance(0.5f);
  screen.setActive(false);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.playbackTime(), 0.0f);
  screen.setActive(true);

  player.setClip(nullptr);
  player.play();
  EXPECT_FALSE(player.isPlaying());
  EXPECT_TRUE(support::logged("without a clip"));
}

TEST_F(VideoTest, ListenerMayStopOrRestartThePlayer) {
  player.loopPointReached.addListener([this](VideoPlayer& reached) { reached.play(); });
  player.play();
  advance(1.05f);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(player.isPlaying());
  EXPECT_LT(player.playbackTime(), 0.1f);
}

// A long frame (the game back from the background) raises the loop point once per pass, up to 16
// passes; the clock stays a number inside the clip.
TEST_F(VideoTest, LongFrameRaisesEachLoopPointUpToACap) {
  struct Case {
    float leadIn;
    float frame;
    int ends;
    float playbackTime;
  };
  const float belowTheEnd = 1.0f - std::ldexp(1.0f, -24);
  const Case cases[] = {
      {0.0f, 2.5f, 2, 0.5f},
      {0.0f, 16.5f, 16, 0.5f},
      {0.0f, 17.5f, 16, 0.5f},  // the surplus whole pass is skipped
      {0.0f, 1e30f, 16, 0.0f},
      {0.0f, std::numeric_limits<float>::max(), 16, 0.0f},
      {0.0f, std::numeric_limits<float>::infinity(), 0, 0.0f},  // a broken clock reading moves nothing
      {belowTheEnd, std::ldexp(1.0f, -25), 1, 0.0f},  // the sum rounds up to the end: one loop point
  };
  player.setLoop(true);
  for (const Case& c : cases) {
    player.stop();
    player.play();
    if (c.leadIn > 0.0f) world.step(c.leadIn);
    ends = 0;
    world.step(c.frame);
    EXPECT_EQ(ends, c.ends) << c.frame;
    EXPECT_EQ(player.playbackTime(), c.playbackTime) << c.frame;
    EXPECT_TRUE(player.isPlaying());
  }
}

TEST_F(VideoTest, ListenerThatStopsTheVideoEndsTheFramesLoopPoints) {
  player.loopPointReached.addListener([](VideoPlayer& reached) { reached.stop(); });
  player.setLoop(true);
  player.play();
  world.step(5.5f);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.playbackTime(), 0.0f);
}

// A player made this frame runs when it joins the scene, unless it was switched off or its object
// deactivated first; turning it back on later does not bring the old request back.
TEST_F(VideoTest, PlayAskedBeforeThePlayerJoinsHoldsOnlyIfItJoinsSwitchedOn) {
  struct Case {
    const char* what;
    void (*beforeJoining)(engine::GameObject&, VideoPlayer&);
    void (*later)(engine::GameObject&, VideoPlayer&);
    bool plays;
  };
  const auto nothing = [](engine::GameObject&, VideoPlayer&) {};
  const Case cases[] = {
      {"left alone", nothing, nothing, true},
      {"switched off", [](engine::GameObject&, VideoPlayer& p) { p.setEnabled(false); },
       [](engine::GameObject&, VideoPlayer& p) { p.setEnabled(true); }, false},
      {"deactivated", [](engine::GameObject& o, VideoPlayer&) { o.setActive(false); },
       [](engine::GameObject& o, VideoPlayer&) { o.setActive(true); }, false},
  };
  for (const Case& c : cases) {
    engine::GameObject& intro = make("Intro");
    VideoPlayer& video = intro.addBehaviour<VideoPlayer>();
    video.setClip(engine::makeVideoClip("Intro", 2.0f));
    video.play();
    EXPECT_TRUE(video.isPlaying()) << c.what << ": asked for, waiting to join";
    c.beforeJoining(intro, video);
    step();  // joins as the frame begins, and runs in it
    c.later(intro, video);
    advance(0.5f);
    EXPECT_EQ(video.isPlaying(), c.plays) << c.what;
    EXPECT_NEAR(video.playbackTime(), c.plays ? 0.5f + kFrameSeconds : 0.0f, 1e-3f) << c.what;
    world.destroy(intro);
    step();
  }
}

}  // namespace
