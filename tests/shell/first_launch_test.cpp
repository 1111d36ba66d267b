// The first-launch scene: the 5 s wait, the terms with their scroll bar and accept button, and
// the parents' gate whose right answer records the first launch and goes on to the intro video.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/ui.hpp"
#include "shell/parents_zone_question.hpp"
#include "shell/video_update.hpp"
#include "tests/shell/shell_fixture.hpp"
#include "tests/support/quiet_log.hpp"

namespace shell::testing {
namespace {

// Drives a first-launch scene through simulated time and pointer input, then reads the outcome
// from the active flags, the progress store and the name of the active scene. The helper and the
// struct assemble the object tree; the fixture registers that assembly as its first-launch
// builder, so the tree exists only after open() has loaded MainScene. Each further load builds a
// new tree and repoints the same pointers at it. The steps of 4.9 s and 0.2 s fall on either side
// of the five-second wait.
engine::GameObject& uiElement(engine::World& world, std::string name, engine::GameObject& parent, engine::Vec3 at,
                              engine::Vec2 size) {
  engine::GameObject& object = world.createObject(std::move(name), &parent);
  object.transform().setLocalPosition(at);
  // The image has no sprite; what counts is its size, since dragBar() works out its pointer
  // positions from the image's screen rectangle.
  object.addBehaviour<engine::Image>(nullptr, size);
  return object;
}

// The scene as the first-launch scene lays it out: the terms panel (inactive) with its scroll bar
// and accept button, and the gate, which the accept button shows.
struct FirstLaunchScene {
  // These pointers own nothing: the world creates the objects, and the pointers are null until
  // build() has run.
  VideoUpdate* controller = nullptr;
  engine::GameObject* terms = nullptr;
  engine::GameObject* scrollBar = nullptr;
  engine::ScrollBar* bar = nullptr;
  engine::GameObject* accept = nullptr;
  engine::Button* acceptButton = nullptr;
  engine::GameObject* gatePanel = nullptr;
  ParentsZoneQuestion* gate = nullptr;
  // Both arrays share one index: label i is a child of button i, so an index found by reading the
  // labels can be used to click the button.
  std::array<engine::GameObject*, 3> answerButtons{};
  std::array<engine::Text*, 3> answerLabels{};

  void build(engine::World& world) {
    engine::GameObject& canvas = world.createObject("Canvas");
    canvas.addBehaviour<engine::Canvas>();
    controller = &world.createObject("FirstLaunch").addBehaviour<VideoUpdate>();

    terms = &world.createObject("Terms", &canvas);
    // The panel starts hidden, so a test that later finds it active knows the controller showed
    // it.
    terms->setActive(false);
    scrollBar = &uiElement(world, "TermsScroll", *terms, {500.0f, 0.0f, 0.0f}, {40.0f, 600.0f});
    // The bar starts at 1, the top of the terms; their end is at 0.
    bar = &scrollBar->addBehaviour<engine::ScrollBar>(1.0f);
    accept = &uiElement(world, "Accept", *terms, {0.0f, -400.0f, 0.0f}, {200.0f, 80.0f});
    acceptButton = &accept->addBehaviour<engine::Button>();
    // Starting unusable matters: the first test clicks this button before the terms are read and
    // expects the gate to stay hidden.
    acceptButton->interactable = false;

    gatePanel = &world.createObject("Gate", &canvas);
    gatePanel->setActive(false);
    gate = &gatePanel->addBehaviour<ParentsZoneQuestion>();
    // Naming the member inside the lambda would capture the scene struct's this; the local copy
    // lets the listener hold the panel's own pointer.
    engine::GameObject* panel = gatePanel;
    acceptButton->onClick.addListener([panel] { panel->setActive(true); });

    engine::GameObject& question = world.createObject("Question", gatePanel);
    gate->questiontex = handleOf(question.addBehaviour<engine::Text>());
    engine::GameObject& wrong = world.createObject("Wrong", gatePanel);
    gate->wronganimationtex = handleOf(wrong.addBehaviour<engine::Text>("Try again"));
    // Pointers to the numbered handle fields let the loop below fill them by index, in the same
    // order as the two arrays.
    std::array<engine::Handle<engine::Text>*, 3> labels{&gate->answer1, &gate->answer2, &gate->answer3};
    std::array<engine::Handle<engine::Button>*, 3> buttons{&gate->answer1Btn, &gate->answer2Btn, &gate->answer3Btn};
    for (std::size_t i = 0; i < 3; ++i) {
      // The centres come out at -300, 0 and 300. With buttons 160 wide that leaves gaps of 140, so
      // a click on one cannot land on its neighbour.
      const float x = -300.0f + 300.0f * static_cast<float>(i);
      answerButtons[i] = &uiElement(world, "Answer" + std::to_string(i + 1), *gatePanel, {x, 0.0f, 0.0f}, {160.0f, 80.0f});
      auto& button = answerButtons[i]->addBehaviour<engine::Button>();
      answerLabels[i] = &world.createObject("Label", answerButtons[i]).addBehaviour<engine::Text>();
      engine::Text* label = answerLabels[i];
      ParentsZoneQuestion* asked = gate;
      // Each listener keeps the label of its own button, so a click hands the gate the text shown
      // on that button.
      button.onClick.addListener([asked, label] { asked->ClickOnAnswer(*label); });
      *labels[i] = handleOf(*answerLabels[i]);
      *buttons[i] = handleOf(button);
    }
    engine::GameObject& retry = uiElement(world, "Retry", *gatePanel, {0.0f, -200.0f, 0.0f}, {160.0f, 80.0f});
    gate->retryBtn = handleOf(retry.addBehaviour<engine::Button>());
    // Without this link a right answer would neither record the first launch nor change the scene.
    gate->LoadNext = handleOf(*controller);

    controller->TermsAndConditions = terms->handle();
    controller->vertical = handleOf(*bar);
    controller->acceptBtn = handleOf(*acceptButton);
  }
};

class FirstLaunch : public ShellFixture {
protected:
  FirstLaunchScene scene;

  // The scene list has to be in place before the load, because loading MainScene is what runs the
  // builder and fills the scene pointers.
  void open() {
    ShellSceneBuilders builders = markerBuilders();
    builders.firstLaunch = [this](engine::World& w) { scene.build(w); };
    useSceneList(std::move(builders));
    world.loadScene("MainScene");
  }

  // Presses the middle of the track, moves and lets go. The target maps straight onto the height:
  // 0 ends at track.y and 1 at track.y + track.height.
  void dragBar(float toValue) {
    const engine::Rect track = scene.scrollBar->getBehaviour<engine::Image>()->screenRect();
    const float x = track.x + track.width / 2.0f;
    pressAt({x, track.y + track.height / 2.0f});
    moveTo({x, track.y + track.height * toValue});
    releaseAt({x, track.y + track.height * toValue});
  }

  // Finds the button by comparing the label texts with the gate's result, since the answers are
  // shuffled. A missing match is reported with ADD_FAILURE because a fatal assertion cannot be
  // used in a function that returns a value; 0 keeps the index valid.
  [[nodiscard]] std::size_t rightAnswerButton() const {
    for (std::size_t i = 0; i < 3; ++i) {
      if (scene.answerLabels[i]->text == std::to_string(scene.gate->value)) return i;
    }
    ADD_FAILURE() << "no button shows the right answer";
    return 0;
  }
};

TEST_F(FirstLaunch, AFreshStoreGoesThroughTheTermsAndTheGateToTheIntroVideo) {
  open();
  advance(4.9f);
  EXPECT_FALSE(scene.terms->activeSelf());
  advance(0.2f);
  ASSERT_TRUE(scene.terms->activeSelf());
  // Writing NO first proves that the YES below was written during the next frame and is not left
  // from an earlier one.
  store.setString("SomeThingHappend", "NO");
  step();
  EXPECT_EQ(store.getString("SomeThingHappend"), "YES");

  // The accept button does nothing until the terms have been read to their end.
  clickOn(*scene.accept);
  EXPECT_FALSE(scene.gatePanel->activeSelf());
  dragBar(0.0f);
  EXPECT_LE(scene.bar->value(), 0.03f);
  EXPECT_TRUE(scene.acceptButton->interactable);
  // Scrolling back to the top must not take the button away again once the end has been reached.
  dragBar(1.0f);
  EXPECT_TRUE(scene.acceptButton->interactable);

  clickOn(*scene.accept);
  ASSERT_TRUE(scene.gatePanel->activeSelf());
  // Accepting the terms alone records nothing; the key appears with the right answer.
  EXPECT_FALSE(store.hasKey("FirstTime"));
  clickOn(*scene.answerButtons[rightAnswerButton()]);
  EXPECT_EQ(store.getString("FirstTime"), "YES");
  EXPECT_EQ(world.activeSceneName(), "IntroVideo");
  EXPECT_TRUE(exists("IntroVideoScene"));
}

TEST_F(FirstLaunch, TheAcceptButtonWakesOnlyAtTheEndOfTheTerms) {
  open();
  advance(5.1f);
  struct Case {
    float value;
    bool usable;
  };
  // The last two values around the limit, 0.031 and 0.03, pin it down: 0.03 itself already counts
  // as the end.
  for (const Case& c : {Case{1.0f, false}, Case{0.5f, false}, Case{0.04f, false}, Case{0.031f, false},
                        Case{0.03f, true}, Case{0.0f, true}}) {
    SCOPED_TRACE(c.value);
    // The button stays usable once woken, so without this reset the case of 0.0 would pass on the
    // strength of the 0.03 before it.
    scene.acceptButton->interactable = false;
    scene.bar->setValue(c.value);
    step();
    EXPECT_EQ(scene.acceptButton->interactable, c.usable);
  }
}

TEST_F(FirstLaunch, AnyRecordedFirstLaunchSkipsTheTermsAfterFiveSeconds) {
  // The records differ in type and value, NO and 0 among them: it is the presence of the key that
  // skips the terms, not what it holds.
  const std::array<std::function<void(engine::MemoryProgressStore&)>, 5> records{
      [](auto& s) { s.setString("FirstTime", "YES"); }, [](auto& s) { s.setString("FirstTime", "NO"); },
      [](auto& s) { s.setString("FirstTime", ""); }, [](auto& s) { s.setInt("FirstTime", 0); },
      [](auto& s) { s.setFloat("FirstTime", 2.5f); }};
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    records[i](store);
    open();
    advance(4.9f);
    EXPECT_EQ(world.activeSceneName(), "MainScene");
    advance(0.2f);
    EXPECT_EQ(world.activeSceneName(), "IntroVideo");
    EXPECT_FALSE(store.hasKey("SomeThingHappend")) << "the terms were never shown";
  }
}

TEST_F(FirstLaunch, TheWaitIsHeldWhileGameTimeIsFrozen) {
  open();
  world.setTimeScale(0.0f);
  // Eight seconds is longer than the whole wait, so a wait counted in real time would show the
  // terms here.
  advance(8.0f);
  EXPECT_FALSE(scene.terms->activeSelf());
  world.setTimeScale(1.0f);
  advance(5.1f);
  EXPECT_TRUE(scene.terms->activeSelf());
}

TEST_F(FirstLaunch, AMissingTermsPanelOrScrollBarIsLoggedAndNothingBreaks) {
  ShellSceneBuilders builders = markerBuilders();
  // The controller gets no handles at all. The store is fresh, so after the wait it takes the path
  // that needs the terms panel, and the scene must stay as it is.
  builders.firstLaunch = [](engine::World& w) { w.createObject("FirstLaunch").addBehaviour<VideoUpdate>(); };
  useSceneList(std::move(builders));
  world.loadScene("MainScene");
  advance(5.1f);
  EXPECT_TRUE(support::logged("first launch: vertical"));
  EXPECT_TRUE(support::logged("first launch: TermsAndConditions"));
  EXPECT_EQ(world.activeSceneName(), "MainScene");
}

}  // namespace
}  // namespace shell::testing
