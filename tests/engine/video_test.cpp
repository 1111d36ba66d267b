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

}  // namespace
