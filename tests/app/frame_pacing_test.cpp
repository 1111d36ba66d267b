// When the frame loop draws and when it may sleep until input: a scene stepped frame by frame,
// with the plan asked after each frame as the window's loop asks it.
#include <gtest/gtest.h>

#include "app/frame_pacing.hpp"
#include "engine/audio.hpp"
#include "engine/sprite.hpp"
#include "engine/ui.hpp"
#include "engine/video.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

// Starts with one camera and one sprite, enough for a visible change to come from the ball alone.
class FramePacingTest : public support::SceneFixture {
protected:
  app::FramePacing pacing;
  engine::GameObject* ball = nullptr;

  void SetUp() override {
    camera();
    ball = &make("Ball");
    ball->addBehaviour<engine::SpriteRenderer>(engine::makeSprite("ball", "art/ball"));
    settle();
  }

  // Steps a frame and plans it; a planned drawing counts as shown.
  app::FramePlan frame() {
    // Stepping comes before planning, so a change made between two calls is judged by the next
    // one. Marking the drawing as shown gives later plans their point of comparison.
    step();
    const app::FramePlan plan = pacing.plan(world);
    if (plan.draw) pacing.shown();
    return plan;
  }
  // Five frames let the pacing get past a recent change, after which a plan reflects only the
  // lasting state.
  void settleFrames() {
    for (int i = 0; i < 5; ++i) frame();
  }
};

TEST_F(FramePacingTest, OnlyAFrameThatLooksDifferentIsDrawn) {
  EXPECT_TRUE(frame().draw) << "the first frame is always drawn";
  // Nothing moved since the last drawing, so this must be false; otherwise the checks below would
  // pass without their change.
  EXPECT_FALSE(frame().draw);
  ball->transform().setPosition({1.0f, 0.0f, 0.0f});
  EXPECT_TRUE(frame().draw) << "moved";
  EXPECT_FALSE(frame().draw);
  ball->getBehaviour<engine::SpriteRenderer>()->setAlpha(0.5f);
  EXPECT_TRUE(frame().draw) << "faded";
  ball->getBehaviour<engine::SpriteRenderer>()->sprite = engine::makeSprite("ball", "art/other_ball");
  EXPECT_TRUE(frame().draw) << "another picture";
  ball->setActive(false);
  EXPECT_TRUE(frame().draw) << "hidden";
  // The ball is already hidden and that picture was shown, so only this call can ask for a new
  // drawing.
  pacing.lost();
  EXPECT_TRUE(frame().draw) << "the window lost its picture";
}

TEST_F(FramePacingTest, ATextThatChangesIsDrawnAgain) {
  engine::GameObject& canvas = make("Canvas");
  canvas.addBehaviour<engine::Canvas>();
  engine::Text& label = make("Label", &canvas).addBehaviour<engine::Text>("one");
  settle();
  // Uses up the drawing that the new label itself causes, leaving the changed text as the only
  // reason for the next one.
  settleFrames();
  label.text = "two";
  EXPECT_TRUE(frame().draw);
  EXPECT_FALSE(frame().draw);
}

TEST_F(FramePacingTest, AWorldIsStillOnlyWithGameTimeFrozenAndNothingAboutToEnd) {
  settleFrames();
  EXPECT_FALSE(frame().stillUntilInput) << "game time runs: timed calls and counted seconds are due";
  // Freezing game time removes the first reason to stay awake, so each later step can test one
  // other reason by itself.
  world.setTimeScale(0.0f);
  settleFrames();
  EXPECT_TRUE(frame().stillUntilInput);

  engine::AudioSource& voice = ball->addBehaviour<engine::AudioSource>();
  // The clip lasts 2 seconds, far beyond the few frames stepped here, so the voice is still
  // playing when the plan is asked.
  voice.setClip(engine::makeAudioClip("goodbye", 2.0f));
  settle();
  voice.play();
  settleFrames();
  EXPECT_FALSE(frame().stillUntilInput) << "the game waits for the voice's end";
  voice.setLoop(true);
  settleFrames();
  EXPECT_TRUE(frame().stillUntilInput) << "a loop never ends";

  ball->transform().setPosition({2.0f, 0.0f, 0.0f});
  EXPECT_FALSE(frame().stillUntilInput) << "just changed";
  // Stepped and planned by hand, since only the sleep decision matters here: the picture has
  // stopped changing, yet the loop may not sleep so soon.
  step();
  EXPECT_FALSE(pacing.plan(world).stillUntilInput) << "settling";
  settleFrames();
  EXPECT_TRUE(frame().stillUntilInput);
}

TEST_F(FramePacingTest, APlayingVideoIsDrawnEveryFrameAndKeepsTheWorldAwake) {
  engine::VideoPlayer& player = make("Screen").addBehaviour<engine::VideoPlayer>();
  player.setClip(engine::makeVideoClip("song", 10.0f));
  settle();
  // With game time frozen, the playing video is the only thing left to keep the world awake.
  world.setTimeScale(0.0f);
  player.play();
  for (int i = 0; i < 5; ++i) {
    const app::FramePlan plan = frame();
    EXPECT_TRUE(plan.draw);
    EXPECT_FALSE(plan.stillUntilInput);
  }
  // Stopping may change the picture once more, so the frames that follow absorb that before
  // stillness is checked.
  player.stop();
  settleFrames();
  EXPECT_FALSE(frame().draw);
  EXPECT_TRUE(frame().stillUntilInput);
}

}  // namespace
