// The intro video scene: the opening wait, the theme-song video with its stop/play, restart and
// skip buttons, and what its end does.

#include <gtest/gtest.h>

#include "engine/audio.hpp"
#include "engine/sprite.hpp"
#include "engine/ui.hpp"
#include "engine/video.hpp"
#include "shell/logoscript.hpp"
#include "tests/shell/shell_fixture.hpp"
#include "tests/support/quiet_log.hpp"

namespace shell::testing {
namespace {

// Plays the intro scene from its opening to its exit and checks the players, the store and the
// scene that follows. The fixture creates the objects as members and wires them to the script in
// its constructor; open() then starts the script, and time is advanced from there. The two lengths
// here set the timeline: the video starts about 2 s in and ends about 12 s in. Both the natural
// end and the skip lead to menuselect, starting the music if there is any.
constexpr float kOpeningSeconds = 2.0f;
constexpr float kVideoSeconds = 10.0f;

class IntroVideo : public ShellFixture {
protected:
  // Members are initialised in the order they are declared, so each object has to stand above the
  // behaviours added to it.
  engine::AudioSource& music = makeMusic(engine::makeAudioClip("Theme", 60.0f));
  engine::GameObject& videoObject = make("Video");
  engine::VideoPlayer& video = videoObject.addBehaviour<engine::VideoPlayer>();
  engine::GameObject& unleas = make("Unleas");
  engine::AudioSource& adu = make("Adu").addBehaviour<engine::AudioSource>();
  engine::GameObject& stopObject = make("StopPlay");
  engine::Image& stopImage = stopObject.addBehaviour<engine::Image>();
  engine::Button& stopButton = stopObject.addBehaviour<engine::Button>();
  logoscript& intro = make("Intro").addBehaviour<logoscript>();

  IntroVideo() {
    video.setClip(engine::makeVideoClip("ThemeSong", kVideoSeconds));
    adu.setClip(engine::makeAudioClip("Song", kVideoSeconds));
    intro.logovideo = handleOf(video);
    intro.Unleas = unleas.handle();
    intro.Adu = handleOf(adu);
    intro.V_Clip = engine::makeAudioClip("Opening", kOpeningSeconds);
    // The order matters: index 0 is shown while the video is stopped and index 1 while it plays.
    intro.playStop = {engine::makeSprite("Play", "play"), engine::makeSprite("Stop", "stop")};
    useSceneList();
  }

  // Tests that remove the music object or clear the video handle do so before this call, so the
  // script starts with the changed wiring.
  void open() {
    settle();
    step();
  }
};

TEST_F(IntroVideo, TheVideoStartsAfterTheOpeningClipAndKeepsTheScreenAwake) {
  open();
  EXPECT_TRUE(device.screenKeptAwake);
  // 1.8 s is still inside the opening; the 0.3 s further down brings the total to 2.1 s, just past
  // it.
  advance(kOpeningSeconds - 0.2f);
  EXPECT_FALSE(video.isPlaying());
  EXPECT_TRUE(exists("Unleas"));
  advance(0.3f);
  EXPECT_TRUE(video.isPlaying());
  EXPECT_TRUE(adu.isPlaying());
  EXPECT_FALSE(exists("Unleas"));
  EXPECT_FALSE(music.isPlaying());
}

TEST_F(IntroVideo, EveryFrameOfTheSceneMarksActivity) {
  open();
  for (int frame = 0; frame < 3; ++frame) {
    // Writing NO again in each round means that one mark at the start of the scene would not be
    // enough to pass.
    store.setString("SomeThingHappend", "NO");
    step();
    EXPECT_EQ(store.getString("SomeThingHappend"), "YES");
  }
}

TEST_F(IntroVideo, StopRewindsAndTheSecondPressPlaysFromTheBeginning) {
  open();
  advance(kOpeningSeconds + 3.0f);
  // Guards the rewind check: the video must be well under way, or a position near zero later on
  // would prove nothing.
  ASSERT_GT(video.playbackTime(), 2.5f);
  intro.onStop(stopButton);
  EXPECT_FALSE(video.isPlaying());
  EXPECT_EQ(stopImage.sprite, intro.playStop[0]);
  // A whole video length passes while stopped, so an end still counting from the first start would
  // change the scene here.
  advance(kVideoSeconds);
  EXPECT_EQ(world.activeSceneName(), "") << "a stopped video never reaches its end";

  intro.onStop(stopButton);
  EXPECT_TRUE(video.isPlaying());
  EXPECT_EQ(stopImage.sprite, intro.playStop[1]);
  step();
  EXPECT_LT(video.playbackTime(), 0.1f);
}

TEST_F(IntroVideo, RestartPlaysFromTheBeginning) {
  open();
  // The restart comes about 6 s in. The 9 s added afterwards reach about 15 s, past the first end
  // at 12 s, so an end that had not moved would show.
  advance(kOpeningSeconds + 4.0f);
  intro.onRestart();
  step();
  EXPECT_TRUE(video.isPlaying());
  EXPECT_LT(video.playbackTime(), 0.1f);
  // The end now comes a whole video later.
  advance(kVideoSeconds - 1.0f);
  EXPECT_EQ(world.activeSceneName(), "");
}

TEST_F(IntroVideo, TheEndZeroesThePanelKeysStartsTheMusicAndLoadsCharacterSelection) {
  // The keys start at 7, so a zero found later must have been written by the end of the video.
  for (std::string_view key : {"PannelNO", "Pannelscreens", "moviescreen"}) store.setInt(key, 7);
  open();
  advance(kOpeningSeconds + kVideoSeconds + 0.1f);
  for (std::string_view key : {"PannelNO", "Pannelscreens", "moviescreen"}) {
    EXPECT_TRUE(store.hasKey(key));
    // The fallback of -1 keeps a missing key from passing as a stored zero.
    EXPECT_EQ(store.getInt(key, -1), 0) << key;
  }
  EXPECT_TRUE(music.isPlaying());
  // The keys and the music are checked as soon as the end is reached, the new scene two frames
  // later.
  step(2);
  EXPECT_EQ(world.activeSceneName(), "menuselect");
  EXPECT_TRUE(music.isPlaying()) << "the music plays on into the next scene";
  EXPECT_TRUE(device.screenKeptAwake);
}

TEST_F(IntroVideo, SkippingDuringTheOpeningLoadsCharacterSelectionAndStartsTheMusic) {
  open();
  advance(1.0f);
  during([this] { intro.onSkip(); });
  EXPECT_EQ(world.activeSceneName(), "menuselect");
  EXPECT_TRUE(music.isPlaying());
  EXPECT_FALSE(support::logged("music"));
  // Runs past the moment the opening would have finished, to show that character selection is
  // still there afterwards.
  advance(kOpeningSeconds);
  EXPECT_TRUE(exists("CharacterSelectionScene"));
}

TEST_F(IntroVideo, WithoutAMusicObjectTheEndAndTheSkipStillChangeScene) {
  world.destroy(music.gameObject());
  open();
  advance(kOpeningSeconds + kVideoSeconds + 0.1f);
  step(2);
  EXPECT_EQ(world.activeSceneName(), "menuselect");
  EXPECT_TRUE(support::logged("intro video end: the scene has no music object"));
}

TEST_F(IntroVideo, SkipWithoutAMusicObjectStillLeaves) {
  world.destroy(music.gameObject());
  open();
  during([this] { intro.onSkip(); });
  EXPECT_EQ(world.activeSceneName(), "menuselect");
  EXPECT_TRUE(support::logged("intro video skip: the scene has no music object"));
}

TEST_F(IntroVideo, AMissingVideoPlayerIsLoggedAtEachStep) {
  // Cleared before open(), so each later step meets the missing player: the song still starts and
  // the opening object still goes.
  intro.logovideo.reset();
  open();
  advance(kOpeningSeconds + 0.1f);
  EXPECT_FALSE(exists("Unleas"));
  EXPECT_TRUE(adu.isPlaying());
  intro.onStop(stopButton);
  intro.onRestart();
  EXPECT_TRUE(support::logged("intro video: logovideo"));
  // With no video to stop or play, the button's picture is left untouched.
  EXPECT_EQ(stopImage.sprite, nullptr);
  during([this] { intro.onSkip(); });
  EXPECT_EQ(world.activeSceneName(), "menuselect");
}

}  // namespace
}  // namespace shell::testing
