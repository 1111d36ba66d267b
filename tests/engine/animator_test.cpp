#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animator.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::GameObject;
using engine::Vec3;

constexpr float kNear = 1e-4f;

// A character with a body below it; the animator sits on the character.
class AnimatorTest : public support::SceneFixture {
protected:
  GameObject& character = make("Character");
  GameObject& body = make("Body", &character);
  GameObject& arm = make("Arm", &body);
  Animator& animator = character.addBehaviour<Animator>();
  std::vector<std::string> events;

  void SetUp() override {
    // "Walk" loops once a second: the body slides from x 0 to 10.
    auto walk = std::make_shared<AnimationClip>(1.0f, true);
    walk->position("Body", {{0.0f, {0.0f, 0.0f, 0.0f}}, {1.0f, {10.0f, 0.0f, 0.0f}}});
    walk->event(0.0f, [this] { events.emplace_back("step"); });
    walk->event(0.75f, [this] { events.emplace_back("late"); });
    walk->event(1.0f, [this] { events.emplace_back("end"); });
    // "Jump" plays once in half a second: the character grows and turns.
    auto jump = std::make_shared<AnimationClip>(0.5f, false);
    jump->scale({}, {{0.0f, {1.0f, 1.0f, 1.0f}}, {0.5f, {2.0f, 2.0f, 1.0f}}});
    jump->rotation("Body/Arm", {{0.0f, 0.0f}, {0.5f, 90.0f}});
    jump->event(0.5f, [this] { events.emplace_back("landed"); });
    animator.addState("Walk", walk);
    animator.addState("Jump", jump);
    animator.addState("Idle");
    settle();
  }

  float bodyX() const { return body.transform().localPosition().x; }
};

TEST_F(AnimatorTest, PlaysStatesAndInterpolatesTheirKeys) {
  EXPECT_EQ(animator.currentState(), "");
  animator.play("Walk");
  step();  // the first pose of the state, in the frame it was played
  EXPECT_NEAR(bodyX(), 0.0f, kNear);
  world.step(0.25f);
  EXPECT_NEAR(bodyX(), 2.5f, kNear);

  animator.play("Jump");
  EXPECT_EQ(animator.currentState(), "Jump");
  step();
  world.step(0.25f);
  EXPECT_NEAR(character.transform().localScale().x, 1.5f, kNear);
  EXPECT_NEAR(arm.transform().localRotation().zDegrees(), 45.0f, 1e-2f);
  EXPECT_NEAR(bodyX(), 2.5f, kNear);  // the walk's body stays where the walk left it
  world.step(1.0f);
  EXPECT_TRUE(animator.stateFinished());
  EXPECT_NEAR(character.transform().localScale().x, 2.0f, kNear);
  EXPECT_NEAR(arm.transform().localRotation().zDegrees(), 90.0f, 1e-2f);

  // A finished state stops writing: the scene may move the object on.
  character.transform().setLocalScale({1.0f, 1.0f, 1.0f});
  step(3);
  EXPECT_NEAR(character.transform().localScale().x, 1.0f, kNear);
}

// The animator keeps the stretch between the keys around the playhead; whatever way the playhead
// moves (frame by frame, over several keys at once, round the loop, back to the start of a state
// played again), every pose is exactly what the keys give, and a turn is written every frame, also
// while it holds still and after something else turned the object.
TEST_F(AnimatorTest, EveryPoseIsExactlyWhatTheKeysGiveHoweverThePlayheadMoves) {
  struct TimedKey {
    float time;
    float value;
  };
  const std::vector<TimedKey> keys = {{0.0f, 0.0f}, {0.3f, 30.0f}, {0.7f, 30.0f}, {1.1f, -45.0f}, {1.5f, 12.5f}};
  auto sway = std::make_shared<AnimationClip>(1.5f, true);
  sway->position("Body", {{0.0f, {0.0f, 0.0f, 0.0f}},
                          {0.3f, {30.0f, 1.0f, 0.0f}},
                          {0.7f, {30.0f, 1.0f, 0.0f}},
                          {1.1f, {-45.0f, 2.0f, 0.0f}},
                          {1.5f, {12.5f, 0.0f, 0.0f}}});
  std::vector<engine::FloatKey> turnKeys;
  for (const TimedKey& key : keys) turnKeys.push_back({key.time, key.value});
  sway->rotation("Body/Arm", turnKeys);
  animator.addState("Sway", sway);
  // The value the keys give at `time`, worked out as a track interpolates.
  auto fromKeys = [&keys](float time) {
    std::size_t at = 0;
    while (at + 1 < keys.size() && keys[at + 1].time <= time) ++at;
    if (at + 1 == keys.size() || time <= keys[at].time) return keys[at].value;
    const float share = (time - keys[at].time) / (keys[at + 1].time - keys[at].time);
    return keys[at].value + (keys[at + 1].value - keys[at].value) * share;
  };

  animator.play("Sway");
  const float frames[] = {0.0f, 0.1f, 0.1f, 0.05f, 0.2f, 0.2f, 0.6f, 0.016f, 0.9f, 1.2f, 0.3f, 0.01f, 0.4f, 2.9f};
  int frame = 0;
  for (const float seconds : frames) {
    if (frame == 10) animator.play("Idle");
    if (frame == 11) animator.play("Sway");  // from the start again
    arm.transform().setLocalRotation(engine::Quat::aroundZ(77.0f));  // a turn the scene gave it
    world.step(seconds);
    SCOPED_TRACE(frame++);
    if (animator.currentState() != "Sway") continue;
    const float expected = fromKeys(animator.stateTime());
    EXPECT_EQ(bodyX(), expected) << animator.stateTime();
    EXPECT_EQ(arm.transform().localRotation(), engine::Quat::aroundZ(expected)) << animator.stateTime();
  }
}

TEST_F(AnimatorTest, UnknownStateChangesNothingAndWritesOneLine) {
  animator.play("Walk");
  world.step(0.25f);
  world.step(0.25f);
  const std::size_t linesBefore = support::loggedLines().size();
  animator.play("Run");
  EXPECT_EQ(support::loggedLines().size(), linesBefore + 1);
  EXPECT_TRUE(support::logged("Run"));
  EXPECT_EQ(animator.currentState(), "Walk");
  world.step(0.25f);
  EXPECT_NEAR(animator.stateTime(), 0.5f, kNear);
}

// The shadow's state is requested every frame while the outfit floats.
TEST_F(AnimatorTest, PlayingTheRunningStateAgainGoesOn) {
  animator.play("Walk");
  step();
  for (int frame = 0; frame < 30; ++frame) {
    animator.play("Walk");
    step();
  }
  EXPECT_NEAR(animator.stateTime(), 0.5f, 1e-3f);
  EXPECT_EQ(events, (std::vector<std::string>{"step"}));
}

TEST_F(AnimatorTest, PlayingAFinishedStateStartsItOver) {
  animator.play("Jump");
  step();
  world.step(1.0f);
  ASSERT_TRUE(animator.stateFinished());
  animator.play("Jump");
  EXPECT_FALSE(animator.stateFinished());
  step();
  EXPECT_NEAR(character.transform().localScale().x, 1.0f, kNear);
  world.step(1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"landed", "landed"}));
}

TEST_F(AnimatorTest, EventsRunOncePerPassAlsoAcrossLoopsAndLongFrames) {
  struct Frame {
    float seconds;
    std::vector<std::string> expected;  // events of this frame, in order
  };
  const Frame frames[] = {
      {0.1f, {"step"}},                                       // the state's start
      {0.6f, {}},                                             // at 0.6
      {0.15f, {"late"}},                                      // at 0.75, exactly on the event
      {0.05f, {}},                                            // at 0.8
      {0.3f, {"end", "step"}},                                // wraps to 0.1
      {2.0f, {"late", "end", "step", "late", "end", "step"}}, // two whole passes in one frame
  };
  animator.play("Walk");
  for (const Frame& frame : frames) {
    events.clear();
    world.step(frame.seconds);
    EXPECT_EQ(events, frame.expected) << "frame of " << frame.seconds << " s";
  }
  EXPECT_NEAR(animator.stateTime(), 0.1f, 1e-3f);
}

TEST_F(AnimatorTest, EventThatSwitchesStateEndsTheOldStatesPass) {
  auto clip = std::make_shared<AnimationClip>(1.0f, false);
  clip->event(0.25f, [this] {
    events.emplace_back("switch");
    animator.play("Jump");
  });
  clip->event(0.5f, [this] { events.emplace_back("too late"); });
  animator.addState("Wave", clip);
  animator.play("Wave");
  step();
  world.step(0.8f);
  EXPECT_EQ(animator.currentState(), "Jump");
  step();  // the jump's first pose
  world.step(1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"switch", "landed"}));
}

TEST_F(AnimatorTest, FrozenTimeAndASwitchedOffAnimatorHoldThePose) {
  animator.play("Walk");
  step();
  world.step(0.25f);
  world.setTimeScale(0.0f);
  world.step(0.25f);
  EXPECT_NEAR(bodyX(), 2.5f, kNear);
  world.setTimeScale(1.0f);

  animator.setEnabled(false);
  world.step(0.25f);
  EXPECT_NEAR(bodyX(), 2.5f, kNear);
  animator.play("Walk");  // requested while off: still no restart
  animator.setEnabled(true);
  world.step(0.25f);
  EXPECT_NEAR(bodyX(), 5.0f, kNear);
  EXPECT_EQ(events, (std::vector<std::string>{"step"}));
}

TEST_F(AnimatorTest, DeactivationGoesBackToTheDefaultState) {
  animator.setDefaultState("Idle");
  EXPECT_EQ(animator.currentState(), "Idle");
  animator.play("Jump");
  step();
  world.step(0.25f);
  character.setActive(false);
  EXPECT_EQ(animator.currentState(), "Idle");
  character.setActive(true);
  animator.play("Jump");  // starts afresh, as a walk-out on a reopened object must
  step();
  EXPECT_NEAR(character.transform().localScale().x, 1.0f, kNear);
  EXPECT_NEAR(animator.stateTime(), 0.0f, kNear);
}

TEST_F(AnimatorTest, HeldTracksSwitchObjectsAndPicturesAtTheirKeys) {
  std::vector<int> frames;
  auto blink = std::make_shared<AnimationClip>(1.0f, true);
  blink->active("Body", {{0.0f, true}, {0.5f, false}});
  blink->sprite([&frames](int frame) { frames.push_back(frame); }, {{0.0f, 3}, {0.5f, 4}});
  animator.addState("Blink", blink);
  body.setActive(false);
  animator.play("Blink");
  step();
  EXPECT_TRUE(body.activeSelf());
  body.setActive(false);  // the scene's own change holds until the next key
  world.step(0.25f);
  EXPECT_FALSE(body.activeSelf());
  body.setActive(true);
  world.step(0.3f);
  EXPECT_FALSE(body.activeSelf());
  world.step(0.5f);  // wrapped to 0.05
  EXPECT_TRUE(body.activeSelf());
  EXPECT_EQ(frames, (std::vector<int>{3, 4, 3}));
}

TEST_F(AnimatorTest, AlphaTrackDrivesItsBoundSetterUntilTheTargetIsGone) {
  // A stand-in for a picture behaviour with an opacity.
  struct Picture final : engine::Behaviour {
    float alpha = 1.0f;
  };
  GameObject& glow = make("Glow", &character);
  auto& picture = glow.addBehaviour<Picture>();
  settle();
  auto fade = std::make_shared<AnimationClip>(1.0f, false);
  fade->alpha(engine::whileAlive(picture, [](Picture& p, float a) { p.alpha = a; }), {{0.0f, 1.0f}, {1.0f, 0.0f}});
  animator.addState("Fade", fade);
  animator.play("Fade");
  step();
  world.step(0.25f);
  EXPECT_NEAR(picture.alpha, 0.75f, kNear);
  world.destroy(glow);
  step();
  world.step(0.25f);  // the setter falls silent (the sanitizers would see a freed picture)
  EXPECT_FALSE(animator.stateFinished());
}

TEST_F(AnimatorTest, MissingTrackObjectIsLeftOutWithOneLine) {
  auto clip = std::make_shared<AnimationClip>(1.0f, false);
  clip->position("Tail", {{0.0f, {0.0f, 0.0f, 0.0f}}, {1.0f, {0.0f, 9.0f, 0.0f}}});
  clip->position("Body", {{0.0f, {0.0f, 0.0f, 0.0f}}, {1.0f, {4.0f, 0.0f, 0.0f}}});
  animator.addState("Wag", clip);
  animator.play("Wag");
  step();
  world.step(0.5f);
  EXPECT_TRUE(support::logged("Tail"));
  EXPECT_NEAR(bodyX(), 2.0f, kNear);
}

TEST_F(AnimatorTest, ThrowingEventIsLoggedAndTheRestOfThePassGoesOn) {
  auto clip = std::make_shared<AnimationClip>(1.0f, false);
  clip->position("Body", {{0.0f, {0.0f, 0.0f, 0.0f}}, {1.0f, {10.0f, 0.0f, 0.0f}}});
  clip->event(0.25f, [] { throw std::runtime_error("lost sticker"); });
  clip->event(0.25f, [this] { events.emplace_back("same time"); });
  clip->event(0.75f, [this] { events.emplace_back("later"); });
  animator.addState("Wave", clip);
  animator.play("Wave");
  step();
  world.step(0.5f);
  EXPECT_EQ(events, (std::vector<std::string>{"same time"}));
  EXPECT_NEAR(bodyX(), 5.0f, kNear) << "the pose of the frame is still written";
  EXPECT_TRUE(support::logged("clip event failed: lost sticker"));
  world.step(0.5f);
  EXPECT_EQ(events, (std::vector<std::string>{"same time", "later"}));
}

// A sum of the playhead and the frame that rounds up to the clip's length wraps the clip; the
// start of the next pass must not come out below 0 and run the event at 0 a second time.
TEST_F(AnimatorTest, WrapOnARoundedSumRunsTheStartEventOnce) {
  animator.play("Walk");
  step();
  world.step(1.0f - std::ldexp(1.0f, -24));  // the float just below the loop point
  events.clear();
  world.step(std::ldexp(1.0f, -25));  // half a step of the float: the sum rounds to 1
  EXPECT_EQ(events, (std::vector<std::string>{"end", "step"}));
  EXPECT_GE(animator.stateTime(), 0.0f);
  events.clear();
  world.step(0.1f);
  EXPECT_TRUE(events.empty());
}

// A huge frame (a clock that jumped) skips the surplus passes and leaves a sound playhead, also
// when the time scale lifts it past the largest float.
TEST_F(AnimatorTest, HugeFrameEndsWithAFinitePlayhead) {
  animator.play("Walk");
  step();
  for (const float timeScale : {1.0f, 1e30f}) {
    world.setTimeScale(timeScale);
    events.clear();
    world.step(1e30f);
    EXPECT_TRUE(std::isfinite(animator.stateTime())) << "time scale " << timeScale;
    EXPECT_GE(animator.stateTime(), 0.0f);
    EXPECT_LT(animator.stateTime(), 1.0f);
    EXPECT_LE(events.size(), 3u * 16u + 1u) << "no more than the capped passes' events";
    world.setTimeScale(1.0f);
    world.step(0.25f);
    EXPECT_TRUE(std::isfinite(bodyX()));
  }
}

}  // namespace
