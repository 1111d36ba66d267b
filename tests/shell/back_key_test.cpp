// The back-key guard and the quit confirmation: one guard for the run, the confirmation over the
// scene with game time frozen, and its Yes and No.

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio.hpp"
#include "engine/routine.hpp"
#include "engine/ui.hpp"
#include "engine/video.hpp"
#include "shell/change_clips.hpp"
#include "shell/dont_destroy.hpp"
#include "shell/quit.hpp"
#include "shell/scene_selection.hpp"
#include "shell/wait_and_play.hpp"
#include "tests/shell/shell_fixture.hpp"
#include "tests/support/quiet_log.hpp"

namespace shell::testing {
namespace {

// Waits a second of game time in a routine, then says so.
class Waiter final : public engine::Behaviour {
public:
  // Read by the tests to see whether the wait has finished. It stays false while game time is
  // frozen.
  bool done = false;

protected:
  void onCreate() override { startRoutine(waitASecond()); }

private:
  engine::Routine waitASecond() {
    co_await engine::waitSeconds(1.0f);
    done = true;
  }
};

class BackKey : public ShellFixture {
protected:
  // Both goodbye clips get this one length, so the timing of the Yes test holds whichever of them
  // is picked.
  static constexpr float kGoodbyeSeconds = 2.0f;

  DontDestroy& guard = make("Guard").addBehaviour<DontDestroy>();
  engine::GameObject& canvas = make("Canvas");
  engine::GameObject& videoObject = make("Video");
  // Members are built in declaration order, so this must stay below videoObject, which it is added
  // to.
  engine::VideoPlayer& video = videoObject.addBehaviour<engine::VideoPlayer>();
  // The confirmation's rotating lines; empty for a confirmation whose source has no clip.
  std::vector<engine::AudioClipRef> goodbyes{engine::makeAudioClip("Bye1", kGoodbyeSeconds),
                                             engine::makeAudioClip("Bye2", kGoodbyeSeconds)};

  BackKey() {
    canvas.addBehaviour<engine::Canvas>();
    video.setClip(engine::makeVideoClip("ThemeSong", 30.0f));
    // The builder runs when a confirmation is instantiated, not here, so it sees goodbyes as the
    // test has left it by then. A test can therefore empty the list after the fixture is built.
    world.registerTemplate(std::string(names::ConfirmScreen), [this](engine::GameObject& root) {
      root.setTag(std::string(names::AlertTag));
      root.addBehaviour<engine::AudioSource>();
      auto& confirm = root.addBehaviour<quit>();
      if (!goodbyes.empty()) root.addBehaviour<ChangeClips>().clips = goodbyes;
      addButton(root, "Yes", -200.0f, [&confirm] { confirm.Exitgame(); });
      addButton(root, "No", 200.0f, [&confirm] { confirm.NoButton(); });
    });
    // A default scene list for tests that don't care. One that needs a scene of its own calls this
    // again with its builders.
    useSceneList();
  }

  // Adds a clickable child at x from the root's centre. Yes and No lie 400 apart and are 160 wide,
  // so their areas can't overlap and a click reaches just one of them.
  void addButton(engine::GameObject& root, std::string name, float x, std::function<void()> action) {
    engine::GameObject& object = world.createObject(std::move(name), &root);
    object.transform().setLocalPosition({x, 0.0f, 0.0f});
    object.addBehaviour<engine::Image>(nullptr, engine::Vec2{160.0f, 80.0f});
    object.addBehaviour<engine::Button>().onClick.addListener(std::move(action));
  }

  // Extra objects, scene builders and a changed goodbyes list belong before this call; playing the
  // video and pressing keys come after it.
  void open() {
    settle();
    step();
  }

  // Counts the copies instead of finding one, so that stacked confirmations show up as 2.
  [[nodiscard]] int confirmations() const {
    int count = 0;
    for (const auto& object : world.objects()) count += object->name() == names::ConfirmScreenCopy ? 1 : 0;
    return count;
  }
  // Needs an open confirmation: the result of find is dereferenced unchecked.
  [[nodiscard]] engine::GameObject& confirmation() const { return *world.find(names::ConfirmScreenCopy); }
};

TEST_F(BackKey, OnlyTheFirstGuardOfTheRunStaysAcrossLoads) {
  ShellSceneBuilders builders = markerBuilders();
  builders.home = [](engine::World& w) { w.createObject("SecondGuard").addBehaviour<DontDestroy>(); };
  useSceneList(std::move(builders));
  open();
  EXPECT_EQ(DontDestroy::instance.get(), &guard);

  world.loadScene(buildIndexOf(GameScene::Home));
  EXPECT_FALSE(exists("SecondGuard")) << "a later guard removes its own object at once";
  EXPECT_TRUE(exists("Guard"));
  // A second load, after the later guard has gone, shows that its removal neither took the first
  // guard along nor cleared the shared instance.
  world.loadScene(buildIndexOf(GameScene::IntroVideo));
  EXPECT_TRUE(exists("Guard"));
  EXPECT_EQ(DontDestroy::instance.get(), &guard);
}

TEST_F(BackKey, TheBackKeyOpensTheConfirmationOnTheCanvasFreezesTimeAndStopsTheVideo) {
  open();
  video.play();
  // Moves the video away from 0, so that the playback time of 0 below proves a stop and not just a
  // pause.
  advance(3.0f);
  pressBackKey();
  ASSERT_EQ(confirmations(), 1);
  EXPECT_EQ(confirmation().parent(), &canvas);
  EXPECT_EQ(world.time().timeScale, 0.0f);
  EXPECT_FALSE(video.isPlaying());
  EXPECT_EQ(video.playbackTime(), 0.0f);
  EXPECT_TRUE(confirmation().getBehaviour<engine::AudioSource>()->isPlaying()) << "it speaks as it appears";
}

TEST_F(BackKey, WhileConfirmingTimedCallsRoutinesLoadWaitsAndTheIdlePromptAreHeld) {
  auto& selection = make("Selection").addBehaviour<SceneSelection>();
  auto& waiter = make("Waiter").addBehaviour<Waiter>();
  engine::GameObject& promptObject = make("Prompt");
  promptObject.addBehaviour<engine::AudioSource>();
  auto& prompt = promptObject.addBehaviour<WaitAndPlay>();
  // Far beyond the 6.6 s this test advances, so the prompt can't fire and reset its elapsed time.
  prompt.waitingTime = 100.0f;
  open();
  selection.LevelSelect(kEpisodeScene);
  advance(0.5f);
  pressBackKey();
  // Taken after the key press, so time that passes during the press itself doesn't count against
  // the freeze.
  const float elapsed = prompt.elapsedTime;
  // Longer than both the half second the waiter has left and the wait before the load, so either
  // would finish here if it ran on real time.
  advance(5.0f);
  EXPECT_EQ(world.activeSceneName(), "");
  EXPECT_FALSE(waiter.done);
  EXPECT_EQ(prompt.elapsedTime, elapsed);

  clickOn(*world.find("No"));
  EXPECT_EQ(world.time().timeScale, 1.0f);
  // Game time adds up across the freeze: 0.5 + 0.8 = 1.3 s is past the waiter's 1 s but not yet at
  // the load. Another 0.3 s makes 1.6 s, by which the episode is loaded.
  advance(0.8f);
  EXPECT_TRUE(waiter.done);
  EXPECT_EQ(world.activeSceneName(), "");
  advance(0.3f);
  EXPECT_EQ(world.activeSceneName(), "Episode");
}

TEST_F(BackKey, AnAlertObjectStopsTheBackKeySoConfirmationsNeverStack) {
  open();
  pressBackKey();
  pressBackKey();
  step();
  EXPECT_EQ(confirmations(), 1);

  clickOn(*world.find("No"));
  step();
  EXPECT_EQ(confirmations(), 0);
  // An object that has nothing to do with quitting blocks the key too: the tag decides, not the
  // confirmation's name. The time scale of 1 shows that a blocked press doesn't freeze the game
  // either.
  make("SomeAlert").setTag("Alert");
  pressBackKey();
  EXPECT_EQ(confirmations(), 0);
  EXPECT_EQ(world.time().timeScale, 1.0f);
}

TEST_F(BackKey, NoTakesTheConfirmationAwayAndPlaysTheVideoFromItsBeginning) {
  for (bool startedBefore : {true, false}) {
    SCOPED_TRACE(startedBefore);
    open();
    if (startedBefore) video.play();
    advance(2.0f);
    pressBackKey();
    ASSERT_EQ(confirmations(), 1);
    clickOn(*world.find("No"));
    EXPECT_EQ(confirmations(), 0);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_TRUE(video.isPlaying()) << "also a video the opening had not started yet";
    // Well below the 2 s advanced earlier, so a video resumed from its old position would fail.
    EXPECT_LT(video.playbackTime(), 0.1f);
    // The No button has left the video playing. Without this stop the second round, meant for a
    // video not yet started, would begin with a running one.
    video.stop();
  }
}

TEST_F(BackKey, YesClosesTheGameOnceTheGoodbyeLineHasFinished) {
  open();
  pressBackKey();
  clickOn(*world.find("Yes"));
  EXPECT_TRUE(confirmation().getBehaviour<quit>()->isStarted);
  // The checks bracket the 2 s line: at 1.8 s no request, at 2.1 s one. The further second shows
  // that the request isn't repeated.
  advance(kGoodbyeSeconds - 0.2f);
  EXPECT_EQ(device.closeRequests, 0) << "the line plays on real time while game time is frozen";
  advance(0.3f);
  EXPECT_EQ(device.closeRequests, 1);
  advance(1.0f);
  EXPECT_EQ(device.closeRequests, 1);
}

TEST_F(BackKey, YesWithASourceWithoutAClipClosesTheGameAtOnce) {
  // Must come before the key press: with an empty list the template adds no ChangeClips, and the
  // source is left without a clip.
  goodbyes.clear();
  open();
  pressBackKey();
  clickOn(*world.find("Yes"));
  step();
  EXPECT_EQ(device.closeRequests, 1);
  EXPECT_TRUE(support::logged("audio source without a clip"));
}

TEST_F(BackKey, WithoutACanvasTheBackKeyDoesNothing) {
  // The canvas member must not be used after this. Time still running and the video still playing
  // show that the press is given up before it changes anything.
  world.destroy(canvas);
  open();
  video.play();
  pressBackKey();
  EXPECT_EQ(confirmations(), 0);
  EXPECT_EQ(world.time().timeScale, 1.0f);
  EXPECT_TRUE(video.isPlaying());
  EXPECT_TRUE(support::logged("back key: the scene has no canvas"));
}

TEST_F(BackKey, StopAllAudioStopsAndRemembersEverySourceOfTheScene) {
  std::vector<engine::AudioSource*> sources;
  for (const char* name : {"Voice", "Effect", "Song"}) {
    auto& source = make(name).addBehaviour<engine::AudioSource>();
    // At 10 s the clips can't run out during the test, so a silent source has been stopped.
    source.setClip(engine::makeAudioClip(name, 10.0f));
    sources.push_back(&source);
  }
  open();
  for (engine::AudioSource* source : sources) source->play();
  pressBackKey();
  quit& confirm = *confirmation().getBehaviour<quit>();
  confirm.StopAllAudio();
  for (engine::AudioSource* source : sources) EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(confirm.allAudioSources.size(), 4U) << "the three and the confirmation's own";
}

}  // namespace
}  // namespace shell::testing
