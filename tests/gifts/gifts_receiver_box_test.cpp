/*
 * Drives the gift receiver inside a complete fixture scene: surviving the start-up load, choosing
 * the kind of gift for an episode, opening the cubby and going back. The cases prepare the
 * progress store or extra objects, call the receiver's operations and read back active flags,
 * sprites, stored strings or log lines. The refresh cases plant a visibly stale state first, so
 * that the change they look for has to come from OnBack.
 */
#include <string>

#include "cubby/change_character.hpp"
#include "home/home_page_controller.hpp"
#include "tests/gifts/gifts_scene.hpp"
#include "tests/support/quiet_log.hpp"

namespace gifts::testing {
namespace {

using GiftsReceiverTest = GiftsScene;

// The two checks bracket the half second: 0.4 s after settling MainScene must not be active, at
// 0.6 s it must be. TermsPanel is created by the scene's own builder, so finding it proves the
// builder ran, and the missing EntryBackground proves the old scene's objects went away.
TEST_F(GiftsReceiverTest, StartUpKeepsTheReceiverAndLoadsTheFirstLaunchSceneHalfASecondLater) {
  world.setBuildList({{1, "MainScene", [](engine::World& w) { w.createObject("TermsPanel"); }}});
  make("EntryBackground");
  settle();
  advance(0.4f);
  EXPECT_NE(world.activeSceneName(), "MainScene");
  advance(0.2f);
  EXPECT_EQ(world.activeSceneName(), "MainScene");
  EXPECT_NE(world.find("TermsPanel"), nullptr);
  EXPECT_EQ(world.find("EntryBackground"), nullptr);
  // Compared by address, so a second receiver carrying the same tag would not pass for this one.
  EXPECT_EQ(world.findWithTag("Gifts"), &receiverObject);
  EXPECT_TRUE(receiver.mainCanvas) << "the overlay and the cubby travel with the receiver";
  EXPECT_TRUE(receiver.gifts);
}

struct GrantCase {
  const char* sixItems;   // nullptr: the key is absent
  const char* threeItems; // nullptr: the key is absent
  const char* kind;
};

class GrantKind : public GiftsScene, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(GrantKind, DependsOnlyOnTheSixItemsFlag) {
  const GrantCase& c = GetParam();
  // With DL stored, a vehicle grant draws from the pictures named DLVehic, which is why the prefix
  // check below expects DLVe and not TKVe.
  store.setString("DL", "DL");
  if (c.sixItems) store.setString("6ITEMSOPENED_JP", c.sixItems);
  if (c.threeItems) store.setString("3ITEMSOPENED_JP", c.threeItems);
  receiver.OpenGiftBoxes("JP");
  const std::string kind = c.kind;
  EXPECT_EQ(store.getString("VEHICLEORPROP"), kind);
  EXPECT_TRUE(overlay.activeSelf());
  EXPECT_FALSE(canvas.activeSelf());
  // Stored box numbers start at 1 and the fixture's indexes at 0, so box 1 in the store is
  // boxes[0].
  EXPECT_EQ(appeared(kind, 1), boxPicture(0));
  EXPECT_EQ(boxPicture(0).substr(0, 4), kind == "PROP" ? "Prop" : "DLVe");
  EXPECT_EQ(appeared(kind == "PROP" ? "VEHICLE" : "PROP", 1), "");
}

// Only the exact text YES grants props. An absent key, NO and lowercase yes all give vehicles, and
// the three-items flag changes neither result.
INSTANTIATE_TEST_SUITE_P(GiftsReceiver, GrantKind,
                         ::testing::Values(GrantCase{nullptr, "YES", "VEHICLE"}, GrantCase{"NO", "YES", "VEHICLE"},
                                           GrantCase{"yes", "YES", "VEHICLE"}, GrantCase{"YES", nullptr, "PROP"},
                                           GrantCase{"YES", "YES", "PROP"}));

// The episode code is part of the flag's key, so a flag earned in BB must not turn a JP opening
// into props.
TEST_F(GiftsReceiverTest, AnotherEpisodesSixItemsFlagDoesNotCount) {
  store.setString("6ITEMSOPENED_BB", "YES");
  receiver.OpenGiftBoxes("JP");
  EXPECT_EQ(store.getString("VEHICLEORPROP"), "VEHICLE");
}

TEST_F(GiftsReceiverTest, AnUnknownEpisodeCodeGrantsVehicles) {
  receiver.OpenGiftBoxes("jp");
  EXPECT_EQ(store.getString("VEHICLEORPROP"), "VEHICLE");
  EXPECT_TRUE(overlay.activeSelf());
  EXPECT_TRUE(support::logged("episode code \"jp\" is unknown"));
}

TEST_F(GiftsReceiverTest, OpeningTheCubbyShowsTheCanvasAndPlaysItsNextVoiceClip) {
  receiver.OpeningCubbyPanel();
  EXPECT_TRUE(canvas.activeSelf());
  EXPECT_FALSE(overlay.activeSelf());
  EXPECT_TRUE(voice.isPlaying());
  EXPECT_EQ(voice.clip(), clips.selectedClip);

  receiver.OnBack();
  // Copied before the second opening, which overwrites selectedClip. The fixture supplies two
  // clips, so moving on by one gives a different clip.
  const engine::AudioClipRef before = clips.selectedClip;
  receiver.OpeningCubbyPanel();
  EXPECT_TRUE(voice.isPlaying());
  EXPECT_NE(clips.selectedClip, before) << "each opening moves on to the next clip";
}

TEST_F(GiftsReceiverTest, OnBackHidesTheCubbyAndTheOverlayInASceneWithNeitherPage) {
  receiver.OpenGiftBoxes("BA");
  receiver.OpeningCubbyPanel();
  receiver.OnBack();
  EXPECT_FALSE(canvas.activeSelf());
  EXPECT_FALSE(overlay.activeSelf());
}

// The scene underneath the cubby: a home page, an episode's presenter, or both for the check that
// each refresh goes its own way.
class OnBackRefresh : public GiftsScene {
protected:
  engine::GameObject* homePage = nullptr;
  cubby::ChangeCharacter* presenter = nullptr;

  // Both signs of a refresh depend on this character: the home page brings Tobu back, and the
  // presenter's value becomes 1.
  void SetUp() override { store.setString("DL", "Tobu"); }

  void openHomePage() {
    homePage = &make("HomeCanvas");
    homePage->setTag("CANVAS");
    auto& controller = homePage->addBehaviour<home::HomePageController>();
    engine::GameObject& tobu = make("Tobu");
    controller.Tobu = tobu.handle();
    // The controller shows the stored character when it starts, so it has to settle before Tobu is
    // hidden. In the other order its own start could bring Tobu back and the check would pass
    // without OnBack.
    settle();
    tobu.setActive(false);  // the page's walk-out took the character away
  }
  void openPresenter() {
    presenter = &make("CakeColorChecker").addBehaviour<cubby::ChangeCharacter>();
    settle();
    // Written after settling, so that the behaviour's start cannot replace it and a later 1 has to
    // come from OnBack.
    presenter->characterValue = -1;
  }
  // The lookup finds active objects only, so a hidden Tobu reads as not refreshed.
  [[nodiscard]] bool homePageRefreshed() const { return world.find("Tobu") != nullptr; }
  [[nodiscard]] bool presenterRefreshed() const { return presenter && presenter->characterValue == 1; }
};

TEST_F(OnBackRefresh, OnTheHomePageRefreshesTheHomePage) {
  openHomePage();
  receiver.OnBack();
  EXPECT_TRUE(homePageRefreshed());
}

TEST_F(OnBackRefresh, InAnEpisodeRefreshesThePresenter) {
  openPresenter();
  receiver.OnBack();
  EXPECT_TRUE(presenterRefreshed());
}

TEST_F(OnBackRefresh, RefreshesBothWhenBothAreThere) {
  openHomePage();
  openPresenter();
  receiver.OnBack();
  EXPECT_TRUE(homePageRefreshed());
  EXPECT_TRUE(presenterRefreshed());
}

TEST_F(OnBackRefresh, AnInactivePresenterIsNotRefreshed) {
  openPresenter();
  presenter->gameObject().setActive(false);
  presenter->characterValue = -1;
  receiver.OnBack();
  EXPECT_EQ(presenter->characterValue, -1);
}

TEST_F(OnBackRefresh, ObjectsWithoutTheirBehavioursAreSkippedWithADebugLine) {
  make("HomeCanvas").setTag("CANVAS");
  make("CakeColorChecker");
  settle();
  receiver.OnBack();
  EXPECT_FALSE(canvas.activeSelf());
  EXPECT_TRUE(support::logged("the object tagged CANVAS has no HomePageController"));
  EXPECT_TRUE(support::logged("CakeColorChecker has no ChangeCharacter"));
}

}  // namespace
}  // namespace gifts::testing
