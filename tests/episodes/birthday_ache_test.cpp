/*
 * Exercises the buttons of an episode's shell: going home, opening and closing the cubby panel,
 * loading a scene and opening the gifts. The shell reads the chosen episode from the store,
 * reports back by writing marks there, and acts on the scene through handles that SetUp wires
 * before the scene settles. Tests call its handlers directly, then look at the store, the animator
 * state, the active flags or the active scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/animator.hpp"
#include "episodes/birthday_ache.hpp"
#include "gifts/gifts_receiver_box.hpp"
#include "model/store_keys.hpp"
#include "tests/episodes/test_handles.hpp"
#include "tests/support/scene_fixture.hpp"

namespace episodes_test {
namespace {

namespace keys = model::keys;

// Each reference member binds to the object declared before it, so the declaration order has to
// stay: shellObject before shell, sceneRig before bache.
class EpisodeShellTest : public support::SceneFixture {
protected:
  engine::GameObject& shellObject = make("Shell");
  episodes::BirthdayAche& shell = shellObject.addBehaviour<episodes::BirthdayAche>();
  engine::GameObject& sceneRig = make("SceneRig");
  engine::Animator& bache = sceneRig.addBehaviour<engine::Animator>();
  engine::GameObject& cubbyPanel = make("CubbyPanel");

  void SetUp() override {
    // States without clips are enough, because the tests read only the name of the current state.
    for (const char* state : {"BirthdayAche_Home", "JP_Home", "W_Home", "V_Home", "S_Home", "B_Home"}) {
      bache.addState(state);
    }
    shell.BAche = handleTo(bache);
    shell.CubbyPanel = cubbyPanel.handle();
    cubbyPanel.setActive(false);
    settle();
  }
};

TEST_F(EpisodeShellTest, HomePlaysTheEpisodesLeavingStateAndMarksTheWayOut) {
  // The code in the store does not always match the state's first letters: WF leads to W_Home, and
  // WW to V_Home.
  const struct {
    const char* code;
    const char* state;
  } cases[] = {{"BA", "BirthdayAche_Home"}, {"JP", "JP_Home"}, {"WF", "W_Home"},
               {"WW", "V_Home"},            {"SS", "S_Home"},  {"BB", "B_Home"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Reset for each case, so that a YES left by the previous one cannot pass for a new one.
    store.setString(keys::GOINGHOME, "NO");
    store.setString(keys::ChosenEpisode, c.code);
    shell.onBack2Home();
    EXPECT_EQ(store.getString(keys::GOINGHOME), "YES");
    EXPECT_EQ(bache.currentState(), c.state);
  }
}

TEST_F(EpisodeShellTest, HomeInAnUnknownEpisodeOnlyMarksTheWayOut) {
  world.setBuildList({{4, "HomePage", [](engine::World&) {}}});
  // The empty entry stands for a key that was never written and must come first, as later entries
  // leave their code in the store. "ba" shows that the match is case-sensitive.
  for (const char* code : {"", "ba", "Birthday"}) {
    SCOPED_TRACE(code);
    store.setString(keys::GOINGHOME, "NO");
    if (*code != '\0') store.setString(keys::ChosenEpisode, code);
    shell.onBack2Home();
    // Gives a scene change, had one been requested, the frame it needs to happen; otherwise the
    // HomePage check below would prove nothing.
    step();
    EXPECT_EQ(store.getString(keys::GOINGHOME), "YES");
    EXPECT_TRUE(bache.currentState().empty());
  }
  EXPECT_NE(world.activeSceneName(), "HomePage");
}

TEST_F(EpisodeShellTest, TheCubbyPanelShowsAndHidesAndRepeatsChangeNothing) {
  // Closing a panel that is already hidden must leave it hidden.
  shell.onClickOkay();
  EXPECT_FALSE(cubbyPanel.activeSelf());
  shell.onClickCubby();
  shell.onClickCubby();
  EXPECT_TRUE(cubbyPanel.activeSelf());
  shell.onClickOkay();
  EXPECT_FALSE(cubbyPanel.activeSelf());
}

TEST_F(EpisodeShellTest, LoadSceneSwitchesToTheNamedScene) {
  bool built = false;
  world.setBuildList({{4, "HomePage", [&built](engine::World&) { built = true; }}});
  step();
  shell.LoadScene("HomePage");
  step();
  EXPECT_TRUE(built);
  EXPECT_EQ(world.activeSceneName(), "HomePage");
}

TEST_F(EpisodeShellTest, OpenGiftsShowsTheCubbyCanvasKeptByTheGiftReceiver) {
  engine::GameObject& receiverObject = make("GiftsReceiver");
  // The shell is given no handle to the receiver; the tag is what it can be found by.
  receiverObject.setTag("Gifts");
  auto& receiver = receiverObject.addBehaviour<gifts::GiftsReceiverBox>();
  engine::GameObject& cubbyCanvas = make("MainCanvas");
  cubbyCanvas.setActive(false);
  receiver.mainCanvas = cubbyCanvas.handle();
  settle();
  store.setString(keys::SomeThingHappend, "NO");
  shell.OpenGifts();
  EXPECT_EQ(store.getString(keys::SomeThingHappend), "YES");
  EXPECT_TRUE(cubbyCanvas.activeSelf());
}

TEST_F(EpisodeShellTest, OpenGiftsMarksActivityEvenWithoutAReceiver) {
  store.setString(keys::SomeThingHappend, "NO");
  // No object carries the tag here. The mark is still written, and the failed search leaves a log
  // line naming "Gifts".
  shell.OpenGifts();
  EXPECT_EQ(store.getString(keys::SomeThingHappend), "YES");
  EXPECT_TRUE(support::logged("Gifts"));
}

}  // namespace
}  // namespace episodes_test
