// The small home behaviours: the slide-in that enables the episode buttons, the one-shot hint and
// the sound that keeps quiet under the cubby.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/audio.hpp"
#include "engine/collider.hpp"
#include "engine/ui.hpp"
#include "home/activate_buttons.hpp"
#include "home/button_clicks.hpp"
#include "home/check_cubby_enable.hpp"
#include "tests/support/scene_fixture.hpp"

namespace home {
namespace {

// ---- ActivateButtons ----

class ActivateButtonsTest : public support::SceneFixture {
protected:
  std::array<engine::Button*, 6> buttons{};

  ActivateButtonsTest() {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      // The buttons start disabled, so an enabled one is proof that a slide-in acted.
      buttons[i] = &make("Episode" + std::to_string(i)).addBehaviour<engine::Button>();
      buttons[i]->interactable = false;
    }
  }

  // Each call adds another slide-in that controls the same six buttons, and earlier ones stay in
  // the world. The position is set before the behaviour is added, so its first frame already sees
  // the given x.
  ActivateButtons& slideIn(float x, engine::GameObject* parent = nullptr) {
    engine::GameObject& object = make("SlideIn", parent);
    object.transform().setLocalPosition({x, 0.0f, 0.0f});
    auto& activate = object.addBehaviour<ActivateButtons>();
    for (engine::Button* button : buttons) activate.homeCategories.emplace_back(button->handle().id());
    return activate;
  }
  void disableAll() {
    for (engine::Button* button : buttons) button->interactable = false;
  }
  bool allEnabled() const {
    for (const engine::Button* button : buttons) {
      if (!button->interactable) return false;
    }
    return true;
  }
  // Not the negation of allEnabled(): if only some buttons are enabled, both return false.
  // Checking both shows that the six change together.
  bool noneEnabled() const {
    for (const engine::Button* button : buttons) {
      if (button->interactable) return false;
    }
    return true;
  }
};

TEST_F(ActivateButtonsTest, EnablesOnTheFirstFrameOnlyStrictlyRightOfTheMark) {
  struct Row {
    float x;
    bool enables;
  };
  for (const Row& row : {Row{-3.05f, false}, Row{-3.1f, false}, Row{-3.0499f, true}, Row{4.0f, true}}) {
    SCOPED_TRACE(row.x);
    // Needed before the last row, since the third row leaves the buttons enabled. Its slide-in has
    // already acted by then, so only the new one can enable them again.
    disableAll();
    ActivateButtons& activate = slideIn(row.x);
    settle();
    step();
    EXPECT_EQ(allEnabled(), row.enables);
    EXPECT_EQ(noneEnabled(), !row.enables);
    EXPECT_EQ(activate.firstTime, row.enables);
  }
}

TEST_F(ActivateButtonsTest, EnablesOnceWhenTheSlideInArrivesAndNeverAgain) {
  ActivateButtons& activate = slideIn(-4.0f);
  settle();
  step(3);
  EXPECT_TRUE(noneEnabled());

  // Exactly on the mark still counts as not arrived.
  activate.transform().setLocalPosition({-3.05f, 0.0f, 0.0f});
  step();
  EXPECT_TRUE(noneEnabled());
  activate.transform().setLocalPosition({-3.0f, 0.0f, 0.0f});
  step();
  EXPECT_TRUE(allEnabled());

  activate.transform().setLocalPosition({-4.0f, 0.0f, 0.0f});
  step();
  EXPECT_TRUE(allEnabled()) << "sliding back keeps them";

  disableAll();  // as choosing an episode does
  // This crosses the mark a second time, and three frames give a repeated enabling the chance to
  // show.
  activate.transform().setLocalPosition({0.0f, 0.0f, 0.0f});
  step(3);
  EXPECT_TRUE(noneEnabled());
}

TEST_F(ActivateButtonsTest, WatchesTheWorldPositionNotTheLocalOne) {
  engine::GameObject& farRight = make("Panel");
  farRight.transform().setLocalPosition({2.0f, 0.0f, 0.0f});
  // The local x of -4.5 is left of the mark, but the parent's 2.0 brings it to -2.5, which is
  // right of it.
  slideIn(-4.5f, &farRight);  // at world x -2.5
  settle();
  step();
  EXPECT_TRUE(allEnabled());

  // The first slide-in is still right of the mark, but it has used its single enabling, so it
  // cannot disturb the second half.
  disableAll();
  engine::GameObject& farLeft = make("OtherPanel");
  farLeft.transform().setLocalPosition({-1.0f, 0.0f, 0.0f});
  slideIn(-2.5f, &farLeft);  // right of the mark locally, at world x -3.5
  settle();
  step();
  EXPECT_TRUE(noneEnabled());
}

// ---- ButtonClicks ----

class ButtonClicksTest : public support::SceneFixture {
protected:
  engine::GameObject& hint = make("Hint");
  ButtonClicks& clicks = hint.addBehaviour<ButtonClicks>();
  engine::GameObject& hidden = make("DLHint");

  void SetUp() override {
    camera();
    hint.transform().setLocalPosition({1.0f, 1.0f, 0.0f});
    // The press is aimed at a point on the screen, so the hint needs a collider to be hit and the
    // scene needs a camera.
    hint.addBehaviour<engine::Collider2D>();
    clicks.DL = hidden.handle();
    // Known starting values let the test tell the one entry that changes from the two that must
    // stay as they are.
    store.setString("ZERO", "NO");
    store.setInt("0", 3);
    store.setString("Shuffleing", "NO");
    settle();
  }
};

TEST_F(ButtonClicksTest, ThePressRemovesTheHintHidesItsObjectAndOpensOnlyTheCakeFlag) {
  // Taken before the press, because the `hint` reference must not be used once the object is gone,
  // while a handle can still be asked.
  const auto handle = hint.handle();
  press(hint);
  EXPECT_FALSE(handle) << "the hint is gone at the end of the frame of the press";
  EXPECT_FALSE(hidden.activeSelf());
  EXPECT_EQ(store.getString("ZERO"), "YES");
  EXPECT_EQ(store.getInt("0"), 3);
  EXPECT_EQ(store.getString("Shuffleing"), "NO");
}

TEST_F(ButtonClicksTest, TheHintActsOnce) {
  // The screen point is worked out while the hint still exists, so the second press can land on
  // the same spot.
  const engine::Vec2 at = screenOf(hint);
  tap(hint);
  // Undoes both effects of the tap, so that a second reaction would be visible.
  hidden.setActive(true);
  store.setString("ZERO", "NO");
  pressAt(at);
  releaseAt(at);
  EXPECT_TRUE(hidden.activeSelf());
  EXPECT_EQ(store.getString("ZERO"), "NO");
}

// ---- CheckCubbyEnable ----

// Opens the cubby canvas by a timed call, the way the gift receiver does.
class CubbyOpener final : public engine::Behaviour {
public:
  CubbyOpener() {
    registerCall("Open", [this] {
      // The handle is empty until SetUp fills it, and its object may be gone when the timed call
      // runs, so it is resolved only here.
      if (engine::GameObject* shown = canvas.get()) shown->setActive(true);
    });
  }
  engine::Handle<engine::GameObject> canvas;
};

class CheckCubbyEnableTest : public support::SceneFixture {
protected:
  engine::GameObject& home = make("HomeSound");
  engine::AudioSource& sound = home.addBehaviour<engine::AudioSource>();
  CheckCubbyEnable& check = home.addBehaviour<CheckCubbyEnable>();
  engine::GameObject& cubby = make("MainCanvas");
  CubbyOpener& opener = make("Gifts").addBehaviour<CubbyOpener>();

  void SetUp() override {
    sound.setClip(engine::makeAudioClip("HomeTheme", 60.0f));
    cubby.setActive(false);
    opener.canvas = cubby.handle();
    settle();
  }
};

TEST_F(CheckCubbyEnableTest, TheSoundStopsInTheFrameTheCubbyOpensAndWheneverItStartsUnderIt) {
  sound.play();
  step(5);
  ASSERT_TRUE(sound.isPlaying()) << "with the cubby closed the sound plays";

  opener.invoke("Open", 0.2f);
  // The loop ends right after the step that opens the cubby, so the check after it sees that very
  // frame. The assertion inside covers each frame before it.
  while (!cubby.activeSelf()) {
    ASSERT_TRUE(sound.isPlaying());
    step();
  }
  EXPECT_FALSE(sound.isPlaying()) << "stopped in the frame the cubby opened";

  // A second start shows that the check keeps watching and does not act only at the moment of
  // opening.
  sound.play();
  step();
  EXPECT_FALSE(sound.isPlaying()) << "started again under the open cubby";

  // With the cubby closed again the sound is left alone. The test restarts it itself, so this does
  // not claim that it resumes on its own.
  cubby.setActive(false);
  sound.play();
  step(5);
  EXPECT_TRUE(sound.isPlaying());
}

}  // namespace
}  // namespace home
