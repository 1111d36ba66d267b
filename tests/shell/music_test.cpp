// The background music's ducking and its return to the normal level, and the idle voice prompt.

#include <gtest/gtest.h>

#include "engine/audio.hpp"
#include "engine/video.hpp"
#include "shell/check_and_reduce.hpp"
#include "shell/logoscript.hpp"
#include "shell/wait_and_play.hpp"
#include "tests/shell/shell_fixture.hpp"
#include "tests/support/quiet_log.hpp"

namespace shell::testing {
namespace {

// Checks two sound behaviours frame by frame: lowering the music while another clip plays, and a
// voice prompt that starts after a stretch without activity. The ducking tests read the music's
// volume, which drops on the next frame but comes back only at a later recheck, between 1.3 s and
// 1.6 s after the sound ends. The prompt tests load a home scene and count how often the clip
// starts. Activity reaches the prompt through the SomeThingHappend key in the store.
constexpr float kNormalLevel = 0.8f;
constexpr float kDucked = 0.05f;

class MusicDucking : public ShellFixture {
protected:
  // Kept as a member because clips are told apart by identity: a test needs this very clip, not
  // one made alike.
  engine::AudioClipRef theme = engine::makeAudioClip("Theme", 120.0f);
  engine::AudioSource& music = makeMusic(theme, kNormalLevel);
  engine::AudioSource& voice = make("Voice").addBehaviour<engine::AudioSource>();

  MusicDucking() {
    voice.setClip(engine::makeAudioClip("Hello", 1.0f));
    make("Ducker").addBehaviour<CheckAndReduce>();
  }

  void open() {
    settle();
    music.play();
    step();
  }
};

TEST_F(MusicDucking, AnotherSoundLowersTheMusicAtOnceAndQuietBringsItBackAfterTheRecheck) {
  // Three seconds instead of the fixture's one keep the voice playing long enough for rechecks to
  // fall within the line.
  voice.setClip(engine::makeAudioClip("LongLine", 3.0f));
  open();
  EXPECT_EQ(music.volume(), kNormalLevel);
  voice.play();
  step();
  EXPECT_EQ(music.volume(), kDucked);
  advance(3.0f);  // the line has just ended
  ASSERT_FALSE(voice.isPlaying());
  advance(1.3f);
  EXPECT_EQ(music.volume(), kDucked) << "quiet rechecks from before the line found it still playing";
  // 1.3 s and 0.3 s make 1.6 s of quiet, enough for a recheck that finds nothing else playing.
  advance(0.3f);
  EXPECT_EQ(music.volume(), kNormalLevel);
}

TEST_F(MusicDucking, SoundsAreToldApartByClipIdentity) {
  struct Case {
    const char* what;
    engine::AudioClipRef clip;
    float level;
  };
  // The second clip has the same name and length as the music's but comes from its own
  // makeAudioClip call, so it counts as another sound.
  for (const Case& c : {Case{"the music's own clip", theme, kNormalLevel},
                        Case{"a lookalike clip", engine::makeAudioClip("Theme", 120.0f), kDucked}}) {
    SCOPED_TRACE(c.what);
    open();
    advance(2.0f);
    voice.setClip(c.clip);
    voice.play();
    step();
    EXPECT_EQ(music.volume(), c.level);
    voice.stop();
    // Two quiet seconds are more than the 1.6 s the music needs, so the next case starts from the
    // normal level.
    advance(2.0f);
  }
}

TEST_F(MusicDucking, MusicLivingAcrossScenesReturnsToTheAuthorsLevelNotTheDuckedOne) {
  ShellSceneBuilders builders = markerBuilders();
  // The new scene brings its own ducker, which first meets the music at 0.05. Had it taken that
  // for the normal level, the music would stay quiet for good.
  builders.home = [](engine::World& w) { w.createObject("HomeDucker").addBehaviour<CheckAndReduce>(); };
  useSceneList(std::move(builders));
  open();
  // Looping keeps the one-second voice playing up to the scene change, so the music is still
  // lowered when the load happens.
  voice.setLoop(true);
  voice.play();
  step();
  ASSERT_EQ(music.volume(), kDucked);
  world.loadScene(buildIndexOf(GameScene::Home));  // the voice goes with its scene
  ASSERT_EQ(music.volume(), kDucked);
  advance(1.6f);
  EXPECT_EQ(music.volume(), kNormalLevel);
}

TEST_F(MusicDucking, RechecksWaitWhileGameTimeIsFrozen) {
  open();
  voice.play();
  step();
  world.setTimeScale(0.0f);
  // Three seconds would be ample for a recheck, so a level still lowered shows that rechecks count
  // game time.
  advance(3.0f);
  EXPECT_EQ(music.volume(), kDucked);
  world.setTimeScale(1.0f);
  advance(1.6f);
  EXPECT_EQ(music.volume(), kNormalLevel);
}

class NoMusic : public ShellFixture {};

TEST_F(NoMusic, DuckingDoesNothingInASceneWithoutAMusicObject) {
  auto& other = make("Voice").addBehaviour<engine::AudioSource>();
  other.setClip(engine::makeAudioClip("Hello", 1.0f));
  other.setVolume(0.6f);
  auto& ducker = make("Ducker").addBehaviour<CheckAndReduce>();
  settle();
  other.play();
  advance(2.0f);
  EXPECT_FALSE(ducker.mainBGM);
  EXPECT_FALSE(ducker.checkingAllSounds());
  // The only source present is not taken for the music: its volume stays as set.
  EXPECT_EQ(other.volume(), 0.6f);
  EXPECT_TRUE(support::logged("music ducking: the scene has no music object"));
}

// ---- The idle prompt

class IdlePrompt : public ShellFixture {
protected:
  static constexpr float kWaiting = 3.0f;

  // A scene with the prompt; `before` and `after` add objects created before and after it.
  void open(float waitingTime, float clipSeconds, std::function<void(engine::World&)> before = nullptr,
            std::function<void(engine::World&)> after = nullptr) {
    ShellSceneBuilders builders = markerBuilders();
    // The builder runs later, when the scene is loaded, so the arguments are captured by copy;
    // references to them would outlive the call. The this pointer is captured as well, to fill the
    // two pointers the tests use.
    builders.home = [=, this](engine::World& w) {
      if (before) before(w);
      engine::GameObject& object = w.createObject("Prompt");
      source = &object.addBehaviour<engine::AudioSource>();
      source->setClip(engine::makeAudioClip("AreYouThere", clipSeconds));
      prompt = &object.addBehaviour<WaitAndPlay>();
      prompt->waitingTime = waitingTime;
      if (after) after(w);
    };
    useSceneList(std::move(builders));
    world.loadScene(buildIndexOf(GameScene::Home));
  }

  // Steps `seconds` and counts the prompt's starts.
  int startsDuring(float seconds) {
    int starts = 0;
    // Starting from the present state keeps a clip that is already playing from being counted as a
    // new start.
    bool was = source->isPlaying();
    // Adding 0.5 rounds to the nearest whole number of frames at 60 a second: 0.2 s is 12 frames
    // even if the product lands a little below 12.
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f + 0.5f); ++frame) {
      step();
      const bool now = source->isPlaying();
      // A clip that restarts back to back is never seen silent between frames, so a position
      // within a frame and a half of the beginning counts as a start too.
      if (now && (!was || source->playbackTime() <= kFrameSeconds * 1.5f)) ++starts;
      was = now;
    }
    return starts;
  }

  engine::AudioSource* source = nullptr;
  WaitAndPlay* prompt = nullptr;
};

TEST_F(IdlePrompt, PlaysAfterTheWaitingTimeAndAgainAfterEachStartWhileNothingHappens) {
  store.setString("SomeThingHappend", "YES");  // the previous scene's load left it so
  open(kWaiting, 1.0f);
  step();
  // The prompt clears the mark when its scene starts; otherwise activity from the scene before
  // would silence it.
  EXPECT_EQ(store.getString("SomeThingHappend"), "NO");
  EXPECT_EQ(startsDuring(kWaiting - 0.1f), 0);
  EXPECT_EQ(startsDuring(0.2f), 1);
  // The first start came at about 3 s. The six seconds from 3.1 s to 9.1 s take in the starts at
  // about 6 s and 9 s.
  EXPECT_EQ(startsDuring(kWaiting * 2.0f), 2);
}

TEST_F(IdlePrompt, StaysSilentForTheRestOfTheSceneOnceSomethingHappened) {
  open(kWaiting, 1.0f);
  advance(1.0f);
  store.setString("SomeThingHappend", "YES");
  // Twelve seconds cover four full waits, so a prompt that merely began its count again after the
  // activity would be heard.
  EXPECT_EQ(startsDuring(kWaiting * 4.0f), 0);
}

TEST_F(IdlePrompt, AClipLongerThanTheWaitRepeatsBackToBack) {
  open(1.0f, 2.5f);
  // The starts fall at about 1 s, 3.5 s and 6 s, one in each span ending at 1.1 s, 3.6 s and 6.1
  // s. A prompt that cut itself off after each one-second wait would start more often.
  EXPECT_EQ(startsDuring(1.1f), 1);
  EXPECT_EQ(startsDuring(2.5f), 1);
  EXPECT_EQ(startsDuring(2.5f), 1);
  EXPECT_LE(prompt->elapsedTime, 2.5f);
}

TEST_F(IdlePrompt, DoesNotCountWhileGameTimeIsFrozen) {
  open(kWaiting, 1.0f);
  advance(2.0f);
  world.setTimeScale(0.0f);
  EXPECT_EQ(startsDuring(10.0f), 0);
  world.setTimeScale(1.0f);
  // The 2 s before the freeze still count: with 1.1 s more they pass the wait of 3 s, while the
  // ten frozen seconds add nothing.
  EXPECT_EQ(startsDuring(1.1f), 1);
}

// The intro video marks activity every frame; the prompt must stay silent there whichever of the
// two the scene creates first, even with no waiting time at all.
TEST_F(IdlePrompt, StaysSilentWhereActivityIsMarkedEveryFrameWhateverTheCreationOrder) {
  const auto addIntro = [](engine::World& w) {
    engine::GameObject& object = w.createObject("Video");
    auto& video = object.addBehaviour<engine::VideoPlayer>();
    video.setClip(engine::makeVideoClip("ThemeSong", 30.0f));
    auto& intro = w.createObject("Intro").addBehaviour<logoscript>();
    intro.logovideo = handleOf(video);
    intro.V_Clip = engine::makeAudioClip("Opening", 0.5f);
  };
  for (bool introFirst : {true, false}) {
    // With no waiting time the prompt is due at once, so it passes only if it notices the activity
    // before it would first play.
    for (float waiting : {0.0f, 0.01f, 1.0f}) {
      SCOPED_TRACE(::testing::Message() << "intro first " << introFirst << ", waiting " << waiting);
      // Activity left from the round before is wiped, so the silence has to come from the marks
      // made in this one.
      store.setString("SomeThingHappend", "NO");
      if (introFirst) {
        open(waiting, 0.5f, addIntro);
      } else {
        open(waiting, 0.5f, nullptr, addIntro);
      }
      EXPECT_EQ(startsDuring(3.0f), 0);
    }
  }
}

}  // namespace
}  // namespace shell::testing
