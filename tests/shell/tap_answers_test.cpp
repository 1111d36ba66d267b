// What answers a child's press in every scene: a button swells and darkens under the finger and a
// tick sounds in the frame of the press; the pointing hand shows what to tap first, then next.

#include <gtest/gtest.h>

#include "engine/audio.hpp"
#include "engine/collider.hpp"
#include "engine/ui.hpp"
#include "shell/press_answer.hpp"
#include "shell/tap_prompt.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace shell::testing {
namespace {

class TapAnswers : public ShellFixture {
protected:
  // Can be made in a member initialiser because the base fixture, with its world, is constructed
  // first.
  engine::GameObject& canvas = make("Canvas");

  TapAnswers() { canvas.addBehaviour<engine::Canvas>(); }

  // Makes a 200 by 200 button whose position counts from the middle of the canvas, with y upwards.
  // The middle is screen point (960, 540), so {400, 0, 0} is pressed at (1360, 540).
  engine::Button& button(const char* name, engine::Vec3 at) {
    engine::GameObject& object = make(name, &canvas);
    object.transform().setLocalPosition(at);
    object.addBehaviour<engine::Image>(nullptr, engine::Vec2{200.0f, 200.0f});
    return object.addBehaviour<engine::Button>();
  }

  static engine::AudioSource& addAudio(engine::GameObject& object, const char* clip) {
    engine::AudioSource& source = object.addBehaviour<engine::AudioSource>();
    source.setClip(engine::makeAudioClip(clip, 0.5f));
    return source;
  }
};

TEST_F(TapAnswers, APressedButtonSwellsAndTicksAtOnceAndComesBackOnRelease) {
  engine::Button& play = button("Play", {});
  engine::Button& asleep = button("Asleep", {400.0f, 0.0f, 0.0f});
  asleep.interactable = false;
  engine::GameObject& answers = make("Answers");
  engine::AudioSource& tick = answers.addBehaviour<engine::AudioSource>();
  tick.setClip(engine::makeAudioClip("tick", 0.3f));
  auto& answer = answers.addBehaviour<PressAnswer>();
  answer.tick = handleOf(tick);
  settle();
  int clicks = 0;
  play.onClick.addListener([&] { ++clicks; });

  // 90 units right and up from the centre, where the unswollen button reaches 100, so the finger
  // is 10 inside both edges.
  pressAt({1050.0f, 630.0f});  // near the button's corner
  EXPECT_TRUE(tick.isPlaying());
  EXPECT_FLOAT_EQ(play.transform().localScale().x, answer.swell);
  EXPECT_LT(play.gameObject().getBehaviour<engine::Image>()->color.r, 1.0f);
  releaseAt({1050.0f, 630.0f});
  EXPECT_EQ(clicks, 1) << "the swollen button still has the finger over it";
  EXPECT_FLOAT_EQ(play.transform().localScale().x, 1.0f);
  EXPECT_EQ(play.gameObject().getBehaviour<engine::Image>()->color, engine::Color::white());

  // The 0.3 s tick from the first press would still be playing two frames later and would spoil
  // the next check.
  tick.stop();
  pressAt({1360.0f, 540.0f});
  EXPECT_FALSE(tick.isPlaying()) << "a button that cannot be used is a tap on nothing";
  EXPECT_FLOAT_EQ(asleep.transform().localScale().x, 1.0f);
  releaseAt({1360.0f, 540.0f});
}

// A world object that answers its press with a sound of its own, as the episode's items do.
class SoundsOnPress final : public engine::Behaviour {
protected:
  // Needs an `AudioSource` on the same object, as the lookup result is used unchecked.
  void onPress() override { gameObject().getBehaviour<engine::AudioSource>()->play(); }
};

// No press is heard twice: what has a sound of its own plays it, and the tick is for the rest.
TEST_F(TapAnswers, ThingsWithTheirOwnSoundAreNotTickedOver) {
  engine::Button& named = button("Named", {});
  // Nothing in this test plays this source, yet no tick is expected: for a button, carrying a
  // sound is enough. The rock below carries one too and is still ticked, because a world object
  // must have an enabled behaviour that answers the press.
  addAudio(named.gameObject(), "name");
  button("Plain", {400.0f, 0.0f, 0.0f});
  engine::GameObject& item = make("Item");
  item.transform().setPosition({-6.0f, -3.0f, 0.0f});
  item.addBehaviour<engine::Collider2D>(engine::BoxShape{});
  engine::AudioSource& itemSound = addAudio(item, "item");
  item.addBehaviour<SoundsOnPress>();
  engine::GameObject& rock = make("Rock");
  rock.transform().setPosition({6.0f, -3.0f, 0.0f});
  rock.addBehaviour<engine::Collider2D>(engine::BoxShape{});
  addAudio(rock, "never played");  // a sound it does not play when pressed
  // A puzzle strip gliding to its start has its behaviour switched off for the glide.
  engine::GameObject& gliding = make("Gliding");
  gliding.transform().setPosition({0.0f, 3.0f, 0.0f});
  gliding.addBehaviour<engine::Collider2D>(engine::BoxShape{});
  addAudio(gliding, "strip");
  gliding.addBehaviour<SoundsOnPress>().setEnabled(false);
  engine::GameObject& answers = make("Answers");
  engine::AudioSource& tick = addAudio(answers, "tick");
  answers.addBehaviour<PressAnswer>().tick = handleOf(tick);
  // The table below turns world positions into screen points through this camera.
  camera();
  settle();

  struct Case {
    const char* what;
    engine::Vec2 screen;
    bool ticks;
  };
  const Case cases[]{{"a button with its own sound", {960.0f, 540.0f}, false},
                     {"a plain button", {1360.0f, 540.0f}, true},
                     {"an item that sounds when pressed", screenOf(item), false},
                     {"a world object that stays silent", screenOf(rock), true},
                     {"a world object whose sound is switched off", screenOf(gliding), true}};
  for (const Case& each : cases) {
    // A tick lasts 0.5 s, or 30 frames, while a press and release take two, so one case's tick
    // would run into the next.
    tick.stop();
    pressAt(each.screen);
    EXPECT_EQ(tick.isPlaying(), each.ticks) << each.what;
    releaseAt(each.screen);
  }
  // Shows that the item's press really reached it, and that its silence on the tick was not a
  // miss. Only six frames have passed since, so the 0.5 s clip is still running.
  EXPECT_TRUE(itemSound.isPlaying());
}

TEST_F(TapAnswers, TheHandPointsAtTheFirstReadyStepUntilItIsPressed) {
  engine::Button& go = button("Go", {0.0f, -300.0f, 0.0f});
  go.interactable = false;
  engine::Button& friendButton = button("Friend", {-500.0f, 100.0f, 0.0f});
  engine::GameObject& hand = make("Hand", &canvas);
  // Keeps the hand from catching presses meant for the button beneath it.
  hand.addBehaviour<engine::Image>(nullptr, engine::Vec2{160.0f, 160.0f}).raycastTarget = false;
  auto& prompt = make("Prompt").addBehaviour<TapPrompt>();
  prompt.hand = hand.handle();
  // Order matters: the go button comes first but cannot be used yet, so the hand has to skip to
  // the friend.
  prompt.steps = {{{go.gameObject().handle()}}, {{friendButton.gameObject().handle()}}};
  settle();

  // 54 frames fall short of the quiet second; the 12 after them bring the total to 66, or 1.1 s,
  // and pass it.
  advance(0.9f);
  EXPECT_FALSE(hand.activeSelf()) << "the hand waits for a quiet second";
  advance(0.2f);
  ASSERT_TRUE(hand.activeSelf());
  // The hand sits at the button's x plus the fingertip offset and bobs around it, hence the
  // tolerance.
  EXPECT_NEAR(hand.transform().localPosition().x, -500.0f + prompt.fingertip.x, prompt.bobDistance)
      << "the go button cannot be used yet: the friend is shown";

  // The friend at (-500, 100) from the middle, so 960 - 500 and 540 + 100.
  pressAt({460.0f, 640.0f});
  EXPECT_FALSE(hand.activeSelf()) << "a press sends the hand away";
  releaseAt({460.0f, 640.0f});
  // Longer than the quiet second, so the hand is hidden for want of a ready step and not because
  // it is still waiting.
  advance(1.1f);
  EXPECT_FALSE(hand.activeSelf()) << "the friend was pressed and the go button cannot be used yet";
  go.interactable = true;
  advance(1.1f);
  ASSERT_TRUE(hand.activeSelf());
  EXPECT_NEAR(hand.transform().localPosition().x, prompt.fingertip.x, prompt.bobDistance) << "now the go button";
  pressAt({960.0f, 240.0f});
  releaseAt({960.0f, 240.0f});
  // Twice the quiet second, so a hand that was merely waiting would have shown by now.
  advance(2.0f);
  EXPECT_FALSE(hand.activeSelf()) << "every step is done";
}

}  // namespace
}  // namespace shell::testing
