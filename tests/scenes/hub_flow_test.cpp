// The hub played headless the way a child plays it: taps on the objects by their names, from the
// entry scene through the first launch to the home page, the cubby and the quit confirmation.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/ui.hpp"
#include "engine/video.hpp"
#include "gifts/gifts_receiver_box.hpp"
#include "home/home_page_controller.hpp"
#include "scenes/build_list.hpp"
#include "scenes/hub_scenes.hpp"
#include "shell/parents_zone_question.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

// Each test starts one frame into the scene at build index 0. The tests for a returning player
// write FirstTime after that frame, and this still skips the terms because the key is not
// consulted until later in the run.
class HubFlowTest : public support::SceneFixture {
 protected:
  void SetUp() override {
    world.setBuildList(scenes::gameBuildList());
    world.loadScene(0);
    step();
  }

  // Hands back a reference, so a missing object cannot be passed on as null. The expectation names
  // the object in the report and the throw then ends the test, which an ASSERT could not do in a
  // function that returns a value.
  engine::GameObject& named(std::string_view name) {
    engine::GameObject* object = world.find(name);
    EXPECT_NE(object, nullptr) << "no active object named " << name;
    if (!object) throw std::runtime_error("missing object");
    return *object;
  }
  void tapNamed(std::string_view name) { tap(named(name)); }

  // The parents' sum: the button whose label holds the right result.
  void answerTheGate(bool right) {
    // The gate is looked up at every call, so after a retry the sum in force at that moment is the
    // one answered.
    const auto* gate = world.findBehaviour<shell::ParentsZoneQuestion>();
    ASSERT_NE(gate, nullptr);
    for (const auto* button : {&gate->answer1Btn, &gate->answer2Btn, &gate->answer3Btn}) {
      engine::GameObject& object = button->get()->gameObject();
      // With a value of 7 and labels 5, 7 and 9, asking for the right answer taps the second
      // button and asking for a wrong one taps the first.
      const bool isRight = object.findChild("Label")->getBehaviour<engine::Text>()->text == std::to_string(gate->value);
      // Returning after the first match keeps a wrong answer to a single tap, although two of the
      // three labels may be wrong.
      if (isRight == right) {
        tap(object);
        return;
      }
    }
  }

  // Takes a fresh store from the entry scene to the answered gate. The waits of 0.6 and 5.1
  // seconds add up to the 5.7 that the wrong-answer test spends in one go.
  void throughTheTerms() {
    advance(0.6f);
    ASSERT_EQ(world.activeSceneName(), "MainScene");
    advance(5.1f);
    engine::GameObject& bar = named("TermsScrollBar");
    // This tap comes before any scrolling and must do nothing. The same button is tapped again
    // once the bar has been dragged three units down, and then it has to open the gate.
    tapNamed("AcceptButton");
    EXPECT_EQ(world.find("ParentsGate"), nullptr) << "the accept button waits for the end of the terms";
    drag(bar, bar.transform().position() + engine::Vec3{0.0f, -3.0f, 0.0f});
    tapNamed("AcceptButton");
    answerTheGate(true);
    step();
  }

  // Builds the button name from the character code, so "Tobu" taps TobuButton. It returns as soon
  // as Home is active, while the episode buttons are still sliding in, so tests that need those
  // buttons wait another 1.5 seconds. A failed ASSERT in here leaves the helper but not the test
  // that called it.
  void pickFriendAndGoHome(std::string_view code) {
    tapNamed(std::string(code) + "Button");
    tapNamed("GoButton");
    advance(1.7f);
    ASSERT_EQ(world.activeSceneName(), "Home");
  }

  // What the character wears or does is read from the name of its animator state, which joins the
  // character code to the action, as in Tobu_Walk or DL_Walk_Out.
  [[nodiscard]] std::string_view characterState() {
    return named("Characters").getBehaviour<engine::Animator>()->currentState();
  }
};

TEST_F(HubFlowTest, FreshStoreGoesThroughTermsGateAndVideoToHome) {
  throughTheTerms();
  EXPECT_TRUE(store.hasKey("FirstTime"));
  ASSERT_EQ(world.activeSceneName(), "IntroVideo");
  advance(3.2f);
  EXPECT_TRUE(world.findBehaviour<engine::VideoPlayer>()->isPlaying());
  tapNamed("PlayStopButton");
  EXPECT_FALSE(world.findBehaviour<engine::VideoPlayer>()->isPlaying());
  tapNamed("PlayStopButton");
  // The wait is longer than what remains of the clip, so the change to menuselect comes from the
  // video ending and not from a tap. The extra frames after it let the scene change go through.
  advance(21.0f);  // watched to its end
  step(3);
  ASSERT_EQ(world.activeSceneName(), "menuselect");
  EXPECT_TRUE(world.findWithTag("BGM")->getBehaviour<engine::AudioSource>()->isPlaying());

  pickFriendAndGoHome("Tobu");
  EXPECT_EQ(store.getString("DL"), "Tobu");
  // No gift has been put on yet, so the outfit key holds NONE and the character arrives with the
  // plain walk state.
  EXPECT_EQ(store.getString("VORPNAME"), "NONE");
  EXPECT_TRUE(named("Tobu").activeSelf());
  EXPECT_EQ(characterState(), "Tobu_Walk");
}

TEST_F(HubFlowTest, WrongAnswerAsksAgainAndSkippingTheVideoStartsTheMusic) {
  advance(5.7f);
  engine::GameObject& bar = named("TermsScrollBar");
  drag(bar, bar.transform().position() + engine::Vec3{0.0f, -3.0f, 0.0f});
  tapNamed("AcceptButton");
  answerTheGate(false);
  // A wrong answer must leave the scene as it is. The retry button has to be tapped before the
  // gate is answered again.
  EXPECT_EQ(world.activeSceneName(), "MainScene");
  tapNamed("RetryButton");
  answerTheGate(true);
  step();
  ASSERT_EQ(world.activeSceneName(), "IntroVideo");
  tapNamed("SkipButton");
  ASSERT_EQ(world.activeSceneName(), "menuselect");
  EXPECT_TRUE(world.findWithTag("BGM")->getBehaviour<engine::AudioSource>()->isPlaying());
}

// Follows one gift through the store, the cubby, the home page and a second world, all tied
// together by the gift's number.
TEST_F(HubFlowTest, AGiftWornInTheCubbyFollowsTheCharacterHomeAndIntoTheNextRun) {
  store.setString("FirstTime", "YES");
  advance(5.8f);
  ASSERT_EQ(world.activeSceneName(), "IntroVideo");
  tapNamed("SkipButton");
  pickFriendAndGoHome("Kiv");
  advance(1.5f);

  // Opens the boxes directly on the receiver, so the test does not have to play an episode to earn
  // the gift.
  world.findWithTag("Gifts")->getBehaviour<gifts::GiftsReceiverBox>()->OpenGiftBoxes("BA");
  step();
  tapNamed("GiftBox1");
  advance(3.2f);  // two seconds to the cubby, one more to its panel
  ASSERT_NE(world.find("MainCanvas"), nullptr);
  ASSERT_NE(world.find("VehiclesPanel"), nullptr) << "Kiv's vehicles open on the vehicle tab";
  const std::string owned = store.getString("VEHICLE_GIFTS_1_APPEARED");
  // The last character of the stored text is the gift's number. If it ends in 3, the item to tap
  // is Vehicle3, the store must then hold 3, and the home page must show vehicles[2], giving
  // Kiv_BCab.
  const std::string number(1, owned.back());
  // The search is confined to the vehicles panel, and the item found must also be active in the
  // hierarchy, since a gift not owned stays hidden there.
  engine::GameObject* item = world.find("VehiclesPanel")->findChild("Vehicle" + number);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->activeInHierarchy());
  tap(*item);
  // The comparison is exact, so the stored spelling VECHICLE matters here just as it does in the
  // key on the next line.
  EXPECT_EQ(store.getString("VORPNAME"), "VECHICLE");
  EXPECT_EQ(store.getInt("VechicleOrPropNumber"), std::stoi(number));

  tapNamed("LeaveButton");
  advance(3.2f);
  EXPECT_EQ(world.find("MainCanvas"), nullptr);
  EXPECT_EQ(world.find("GiftBoxes"), nullptr);
  // The order of this list is the order of the gift numbers, which start at 1, hence the minus one
  // wherever it is indexed.
  const std::string vehicles[] = {"BPlane", "PPlane", "BCab", "PCab", "BFly", "PFly"};
  EXPECT_EQ(characterState(), "Kiv_" + vehicles[std::stoi(number) - 1]);

  // The cubby opens again from the home page's door, and its leave button works a second time.
  tapNamed("CubbyDoorButton");
  tapNamed("OpenCubbyButton");
  step();
  ASSERT_NE(world.find("MainCanvas"), nullptr);
  EXPECT_EQ(world.find("WalkOut"), nullptr) << "the walk-out waits for the leave button";
  tapNamed("LeaveButton");
  advance(3.2f);
  EXPECT_EQ(world.find("MainCanvas"), nullptr);

  // A new run with the same store skips the terms and keeps the outfit.
  engine::World next{engine::WorldServices{&store, &device, nullptr, kSeed}};
  // The second world shares the store and the device with the first, so anything it knows about
  // the outfit has come through the store.
  next.setBuildList(scenes::gameBuildList());
  next.loadScene(0);
  for (int i = 0; i < 60 * 6; ++i) next.step(kFrameSeconds);
  EXPECT_EQ(next.activeSceneName(), "IntroVideo");
  // Index 4 is Home. Loading it directly skips the character menu, so no tap there can set the
  // character or the outfit anew.
  next.loadScene(4);
  next.step(kFrameSeconds);
  EXPECT_EQ(next.find("Characters")->getBehaviour<engine::Animator>()->currentState(),
            "Kiv_" + vehicles[std::stoi(number) - 1]);
}

TEST_F(HubFlowTest, BackKeyAsksNoResumesAndYesSaysGoodbyeAndCloses) {
  store.setString("FirstTime", "YES");
  advance(5.8f);
  tapNamed("SkipButton");
  pickFriendAndGoHome("DL");
  pressBackKey();
  ASSERT_NE(world.find("ConfirmScreen(Clone)"), nullptr);
  // A second press while the question is up must not stack another copy, which the count of
  // objects tagged Alert confirms.
  pressBackKey();
  std::vector<engine::GameObject*> alerts;
  world.findAllWithTag("Alert", alerts);
  EXPECT_EQ(alerts.size(), 1u);
  tapNamed("NoButton");
  step();
  EXPECT_EQ(world.find("ConfirmScreen(Clone)"), nullptr);

  pressBackKey();
  tapNamed("YesButton");
  EXPECT_EQ(device.closeRequests, 0) << "the goodbye line plays first";
  // The close request waits for the goodbye line, so it is still 0 right after the tap and exactly
  // 1 after 3.2 seconds.
  advance(3.2f);
  EXPECT_EQ(device.closeRequests, 1);
}

TEST_F(HubFlowTest, BackKeyDuringTheVideoStopsItAndNoPlaysItFromTheStart) {
  store.setString("FirstTime", "YES");
  advance(5.8f);
  ASSERT_EQ(world.activeSceneName(), "IntroVideo");
  // Four seconds of playing make a restart distinguishable from a resume: a resumed clip would be
  // well past the half second allowed at the end.
  advance(4.0f);
  pressBackKey();
  const auto* video = world.findBehaviour<engine::VideoPlayer>();
  EXPECT_FALSE(video->isPlaying());
  tapNamed("NoButton");
  step();
  EXPECT_TRUE(video->isPlaying());
  EXPECT_LT(video->playbackTime(), 0.5f);
}

TEST_F(HubFlowTest, ParentsAreaOpensItsLinksOnlyAfterTheSum) {
  store.setString("FirstTime", "YES");
  advance(5.8f);
  tapNamed("SkipButton");
  pickFriendAndGoHome("Mipa");
  const auto* page = world.findBehaviour<home::HomePageController>();
  tapNamed("ParentsButton");
  // The character is read through the page's own handle, because a lookup by name finds active
  // objects and this one is hidden while the parents' area is open.
  EXPECT_FALSE(page->Mipa.get()->activeSelf());
  EXPECT_EQ(world.find("LinkButton1"), nullptr);
  answerTheGate(true);
  tapNamed("LinkButton2");
  ASSERT_EQ(device.openedLinks.size(), 1u);
  tapNamed("CloseParentsButton");
  EXPECT_TRUE(page->Mipa.get()->activeSelf());
}

TEST_F(HubFlowTest, EpisodeButtonsWaitForTheSlideInThenLeadToTheirScene) {
  store.setString("FirstTime", "YES");
  advance(5.8f);
  tapNamed("SkipButton");
  pickFriendAndGoHome("DL");
  // The button already exists by name during the slide but must refuse taps. After the wait, its
  // tap stores the episode code under AA and starts the walk-out, and the scene changes when that
  // is over.
  EXPECT_FALSE(named("JP").getBehaviour<engine::Button>()->interactable);
  advance(1.5f);
  tapNamed("JP");
  EXPECT_EQ(store.getString("AA"), "JP");
  EXPECT_EQ(characterState(), "DL_Walk_Out");
  advance(3.2f);
  EXPECT_EQ(world.activeSceneName(), "JP");
}

// The quit confirmation shields the whole page: the star beneath its dimmed backdrop takes no
// tap while it is up, and takes one again once the child has said No.
TEST_F(HubFlowTest, NothingBeneathTheQuitConfirmationTakesATap) {
  store.setString("FirstTime", "YES");
  advance(5.8f);
  tapNamed("SkipButton");
  pickFriendAndGoHome("DL");
  // The star is fetched before the question appears, and the same object is tapped twice: shielded
  // it must stay, and after No it must go.
  engine::GameObject& star = named("HintStar");
  pressBackKey();
  EXPECT_FALSE(named("ConfirmScreen(Clone)").keptAcrossLoads())
      << "the confirmation hangs under the page's own canvas, not under one kept for the run";
  tap(star);
  tapNamed("CharactersButton");
  step();
  EXPECT_NE(world.find("HintStar"), nullptr) << "the star under the dimmed backdrop stays";
  EXPECT_NE(world.find("HintBubble"), nullptr);
  EXPECT_EQ(world.find("Loading"), nullptr) << "the buttons beneath are shielded too";
  tapNamed("NoButton");
  step();
  tap(star);
  step();
  EXPECT_EQ(world.find("HintStar"), nullptr);
}

// With nobody picked, the home page shows no character, and no part of one either.
TEST_F(HubFlowTest, GoWithNoFriendChosenLeavesNoWingsFloating) {
  store.setString("FirstTime", "YES");
  advance(5.8f);
  tapNamed("SkipButton");
  tapNamed("GoButton");
  advance(1.7f);
  ASSERT_EQ(world.activeSceneName(), "Home");
  advance(2.0f);
  const engine::GameObject& wings = named("FF");
  // The wings object itself has to stay active, or the lookup by name would fail. It is the
  // renderer that must be switched off.
  EXPECT_FALSE(wings.getBehaviour<engine::SpriteRenderer>()->enabled());
  for (const char* code : {"DL", "Tobu", "Mipa", "Kiv"}) EXPECT_EQ(world.find(code), nullptr) << code;
}

// A tap on nothing leaves a ring where the finger went down, in any scene and under the quit
// confirmation too; a tap on a button leaves none.
TEST_F(HubFlowTest, ATapOnNothingLeavesARingThatFades) {
  store.setString("FirstTime", "YES");
  advance(5.8f);
  tapNamed("SkipButton");
  // Counts the children of TouchMarks that are switched on, so rings that have faded but still
  // exist are not counted.
  auto rings = [this] {
    int shown = 0;
    for (engine::GameObject* child : named("TouchMarks").children()) shown += child->activeSelf() ? 1 : 0;
    return shown;
  };
  world.input().queuePointerDown({300.0f, 900.0f});
  step();
  ASSERT_EQ(rings(), 1);
  const engine::GameObject* ring = world.find("Ring1");
  // The press is given from the corner of the screen while the ring is placed from the middle of a
  // canvas 1920 wide, so x 300 becomes 300 - 960 = -660.
  EXPECT_FLOAT_EQ(ring->transform().localPosition().x, 300.0f - 960.0f);
  world.input().queuePointerUp({300.0f, 900.0f});
  advance(0.6f);
  EXPECT_EQ(rings(), 0) << "the ring has faded";
  tapNamed("MipaButton");
  EXPECT_EQ(rings(), 0);
  pressBackKey();
  world.input().queuePointerDown({300.0f, 900.0f});
  step();
  EXPECT_EQ(rings(), 1) << "game time is frozen, the ring shows all the same";
}

// The cloud that drifts over the home page keeps its face to the viewer: from either side of the
// page its pupils look toward the middle, and straight ahead from the middle.
TEST_F(HubFlowTest, TheDriftingCloudsEyesLookTowardTheMiddle) {
  store.setString("FirstTime", "YES");
  advance(5.8f);
  tapNamed("SkipButton");
  pickFriendAndGoHome("DL");
  engine::GameObject& cloud = named("DriftingCloud");
  // Positive when the pupil sits to the right of its eye, negative when it sits to the left.
  auto glance = [this] {
    return named("CloudPupil1").transform().position().x - named("CloudEye1").transform().position().x;
  };
  bool sawRight = false;
  bool sawLeft = false;
  // Samples once a second for up to a minute and stops early when both sides have been seen.
  // Positions between -4 and 4 are passed over. At x 5 the glance must be below -0.05, which is
  // leftward and so toward the middle.
  for (int second = 0; second < 60 && !(sawRight && sawLeft); ++second) {
    advance(1.0f);
    const float x = cloud.transform().position().x;
    if (x > 4.0f) {
      sawRight = true;
      EXPECT_LT(glance(), -0.05f) << "at x " << x;
    } else if (x < -4.0f) {
      sawLeft = true;
      EXPECT_GT(glance(), 0.05f) << "at x " << x;
    }
  }
  EXPECT_TRUE(sawRight && sawLeft) << "the cloud crosses the page";
}

}  // namespace
