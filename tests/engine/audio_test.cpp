/*
 * Checks when an audio source sounds and exactly which calls it makes to its backend. A recording
 * backend turns each call into a line of text, and the tests compare the whole list, so a
 * superfluous call fails as surely as a lost one. Time moves in steps of a sixtieth of a second,
 * against which the source keeps its own playback clock. Later tests cover sources that are played
 * before they have joined the scene, or whose world is torn down while they sound.
 */
#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using engine::AudioSource;
using engine::GameObject;

// Writes down every call the sources make, one line each.
class RecordingAudio final : public engine::AudioBackend {
public:
  // Volumes are printed with six decimals, as in "start goodbye 0.500000 loop". The source's id is
  // not written, so the lines of two sources could not be told apart.
  void start(engine::AudioSourceId, const engine::AudioClip& clip, float volume, bool loop) override {
    calls.push_back("start " + clip.name + " " + std::to_string(volume) + (loop ? " loop" : ""));
  }
  void stop(engine::AudioSourceId) override { calls.emplace_back("stop"); }
  void setVolume(engine::AudioSourceId, float volume) override { calls.push_back("volume " + std::to_string(volume)); }
  void setLooping(engine::AudioSourceId, bool loop) override { calls.push_back(loop ? "loop" : "once"); }

  // Grows until a test clears it; nothing resets it between steps.
  std::vector<std::string> calls;
};

class AudioTest : public ::testing::Test {
protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  // The store and the backend are declared before the world that points to them. Members are
  // destroyed in reverse order, so the world goes first and can still send its last stop to a
  // living backend.
  engine::MemoryProgressStore store;
  RecordingAudio audio;
  engine::World world{engine::WorldServices{&store, nullptr, &audio}};
  GameObject& object = world.createObject("Voice");
  AudioSource& source = object.addBehaviour<AudioSource>();
  engine::AudioClipRef line = engine::makeAudioClip("goodbye", 1.0f);

  // Lets the source join the scene, so that play() in a test reaches the backend directly.
  void SetUp() override { world.settle(); }
  void advance(float seconds) {
    // The half frame of slack keeps rounding in the running sum from adding or losing a step: 0.5
    // s is 30 steps and 0.55 s is 33.
    for (float t = 0.0f; t + kFrame / 2 < seconds; t += kFrame) world.step(kFrame);
  }
};

TEST_F(AudioTest, WithoutAClipPlayDoesNothing) {
  source.play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(audio.calls.empty());
  EXPECT_TRUE(support::logged("without a clip"));
}

TEST_F(AudioTest, PlaysToTheEndOfItsClipAndStops) {
  source.setClip(line);
  source.play();
  EXPECT_TRUE(source.isPlaying());
  advance(0.5f);
  EXPECT_NEAR(source.playbackTime(), 0.5f, 1e-3f);
  EXPECT_TRUE(source.isPlaying());
  // Together 1.05 s, a little past the end of the one-second clip; the source then stops by itself
  // and its clock returns to 0.
  advance(0.55f);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.playbackTime(), 0.0f);
  EXPECT_EQ(audio.calls, (std::vector<std::string>{"start goodbye 1.000000", "stop"}));
}

TEST_F(AudioTest, CallsTheBackendOnlyOnChanges) {
  source.setClip(line);
  source.setVolume(0.5f);  // not sounding yet: the start carries it
  source.play();
  advance(0.2f);
  // Both values are already in force, so neither call reaches the backend.
  source.setVolume(0.5f);
  source.setLoop(false);
  source.setVolume(2.0f);  // clamped to 1
  EXPECT_EQ(source.volume(), 1.0f);
  source.setLoop(true);
  advance(0.2f);
  // A restart is a second start with no stop before it, and it carries the volume and loop setting
  // of this moment.
  source.play();  // starts over from the beginning
  EXPECT_EQ(source.playbackTime(), 0.0f);
  source.stop();
  // Nothing sounds any more, so the second stop() adds no line.
  source.stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(audio.calls, (std::vector<std::string>{"start goodbye 0.500000", "volume 1.000000", "loop",
                                                   "start goodbye 1.000000 loop", "stop"}));
}

TEST_F(AudioTest, LoopingSourcePlaysOnAndWrapsItsClock) {
  source.setClip(line);
  source.setLoop(true);
  source.play();
  // Two full passes and a half: the clock reads 2.5 - 2 = 0.5. The backend still has its single
  // start, so wrapping the clock costs no call.
  advance(2.5f);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.playbackTime(), 0.5f, 1e-3f);
  EXPECT_EQ(audio.calls.size(), 1u);
}

// The quit confirmation freezes game time and plays its goodbye line.
TEST_F(AudioTest, RunsOnRealTimeWhileGameTimeIsFrozen) {
  // With a scale of 0 game time stands still, so the clip can reach its end only if the source
  // counts the unscaled time of each step.
  world.setTimeScale(0.0f);
  source.setClip(line);
  source.play();
  advance(0.5f);
  EXPECT_NEAR(source.playbackTime(), 0.5f, 1e-3f);
  advance(0.55f);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, AnotherClipStopsTheSource) {
  source.setClip(line);
  source.play();
  source.setClip(line);  // the same clip changes nothing
  EXPECT_TRUE(source.isPlaying());
  // A new clip ends the old sound but does not start by itself; that takes the play() below.
  source.setClip(engine::makeAudioClip("hello", 2.0f));
  EXPECT_FALSE(source.isPlaying());
  source.play();
  // Longer than the old clip's 1 s but within the new one's 2 s, so the source must be going by
  // the new length.
  advance(1.5f);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(audio.calls, (std::vector<std::string>{"start goodbye 1.000000", "stop", "start hello 1.000000"}));
}

// One source, several sounds: each play gives the source its clip; a sound left out is silence.
TEST_F(AudioTest, PlayClipSwapsTheClipAndAnEmptyOnePlaysNothing) {
  const engine::AudioClipRef snap = engine::makeAudioClip("snap", 0.5f);
  engine::playClip(&source, line);
  engine::playClip(&source, snap);
  EXPECT_EQ(source.clip(), snap);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(audio.calls, (std::vector<std::string>{"start goodbye 1.000000", "stop", "start snap 1.000000"}));

  source.stop();
  // The source was stopped first, so its silence shows that an empty clip does not start the old
  // one, which stays assigned.
  engine::playClip(&source, nullptr);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.clip(), snap);

  engine::playClip(nullptr, snap);
  EXPECT_TRUE(support::logged("no audio source to play snap"));
}

TEST_F(AudioTest, SwitchingOffDeactivatingOrDestroyingStopsIt) {
  source.setClip(line);
  source.play();
  source.setEnabled(false);
  EXPECT_FALSE(source.isPlaying());
  source.play();  // a switched-off source stays silent
  EXPECT_FALSE(source.isPlaying());
  // Switching on again does not resume the sound: the list below holds one start for each
  // successful play() and none besides.
  source.setEnabled(true);

  source.play();
  object.setActive(false);
  EXPECT_FALSE(source.isPlaying());
  object.setActive(true);

  source.play();
  // The stop is expected once the following step has carried out the destruction.
  world.destroy(object);
  world.step(kFrame);
  EXPECT_EQ(audio.calls, (std::vector<std::string>{"start goodbye 1.000000", "stop", "start goodbye 1.000000", "stop",
                                                   "start goodbye 1.000000", "stop"}));
  EXPECT_TRUE(support::logged("cannot play"));
}

TEST_F(AudioTest, VolumeIsClampedAndOneThatIsNotAFiniteNumberIsRefused) {
  source.setClip(line);
  source.play();
  source.setVolume(-0.5f);
  EXPECT_EQ(source.volume(), 0.0f);
  source.setVolume(0.25f);
  for (const float broken : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity()}) {
    // Cleared for each value, so that the count of 1 belongs to this refusal alone.
    support::clearLoggedLines();
    source.setVolume(broken);
    EXPECT_EQ(source.volume(), 0.25f) << broken;
    const auto& lines = support::loggedLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("not a finite number") != std::string::npos; }),
              1)
        << broken;
  }
  // The refused values leave no line: the backend hears of the clamped 0 and of 0.25, and nothing
  // after that.
  EXPECT_EQ(audio.calls, (std::vector<std::string>{"start goodbye 1.000000", "volume 0.000000", "volume 0.250000"}));
}

// Runs a piece of scene code once, in the update pass of the next frame.
class RunsInAFrame final : public engine::Behaviour {
public:
  explicit RunsInAFrame(std::function<void()> body) : body_(std::move(body)) {}

protected:
  void onUpdate() override {
    // The body is moved out before it is called, which leaves body_ empty: later updates find
    // nothing to run, even if the body throws.
    if (body_) std::exchange(body_, {})();
  }

private:
  std::function<void()> body_;
};

// A source made in a frame (or between frames) joins the scene when the frame ends; what was done
// to it before then decides whether it ever sounds.
TEST_F(AudioTest, PlayAskedBeforeTheSourceJoinsHoldsOnlyIfItJoinsSwitchedOn) {
  // beforeJoining acts on the source while it still waits to join, later once it has joined.
  // sounds tells whether the early play() is heard in the end.
  struct Case {
    const char* what;
    bool inAFrame;
    void (*beforeJoining)(GameObject&, AudioSource&);
    void (*later)(GameObject&, AudioSource&);
    bool sounds;
  };
  const auto nothing = [](GameObject&, AudioSource&) {};
  const auto switchOff = [](GameObject&, AudioSource& s) { s.setEnabled(false); };
  const auto switchOn = [](GameObject&, AudioSource& s) { s.setEnabled(true); };
  const auto deactivate = [](GameObject& o, AudioSource&) { o.setActive(false); };
  const auto activate = [](GameObject& o, AudioSource&) { o.setActive(true); };
  const Case cases[] = {
      {"left alone, between frames", false, nothing, nothing, true},
      {"left alone, in a frame", true, nothing, nothing, true},
      {"switched off, between frames", false, switchOff, switchOn, false},
      {"switched off, in a frame", true, switchOff, switchOn, false},
      {"deactivated, between frames", false, deactivate, activate, false},
      {"deactivated, in a frame", true, deactivate, activate, false},
  };
  for (const Case& c : cases) {
    audio.calls.clear();
    GameObject* speaker = nullptr;
    AudioSource* sound = nullptr;
    // Captures this round's locals by reference, so it must run before the round ends and never
    // again. The behaviours pile up on the shared object, but each one is empty after its single
    // run.
    auto makeAndPlay = [&] {
      speaker = &world.createObject("Speaker");
      sound = &speaker->addBehaviour<AudioSource>();
      sound->setClip(line);
      sound->play();
      // The source already counts as playing here, although the backend hears nothing until it
      // joins.
      EXPECT_TRUE(sound->isPlaying()) << c.what << ": asked for, waiting to join";
      c.beforeJoining(*speaker, *sound);
    };
    if (c.inAFrame) {
      object.addBehaviour<RunsInAFrame>(makeAndPlay);
      world.settle();
    } else {
      makeAndPlay();
    }
    // For the cases in a frame this step is what runs makeAndPlay, so the pointers used below are
    // not valid before it.
    world.step(kFrame);
    // Switching back on must not revive the request: a source that joined switched off has lost
    // it.
    c.later(*speaker, *sound);
    world.step(kFrame);
    EXPECT_EQ(sound->isPlaying(), c.sounds) << c.what;
    EXPECT_EQ(audio.calls, c.sounds ? std::vector<std::string>{"start goodbye 1.000000"} : std::vector<std::string>{})
        << c.what;
    // Destroying a sounding source records a stop; the clear at the start of the next round
    // removes it.
    world.destroy(*speaker);
    world.step(kFrame);
  }
}

// An object that a destroy hook creates under its dying parent is dropped without hooks; a sound
// it asked for must never reach the device.
class EchoOnDestroy final : public engine::Behaviour {
public:
  explicit EchoOnDestroy(engine::AudioClipRef clip) : clip_(std::move(clip)) {}

protected:
  void onDestroy() override {
    GameObject& echo = world().createObject("Echo", &gameObject());
    auto& sound = echo.addBehaviour<AudioSource>();
    sound.setClip(clip_);
    sound.play();
  }

private:
  engine::AudioClipRef clip_;
};

TEST_F(AudioTest, SourceDroppedBeforeItJoinsNeverSounds) {
  GameObject& dying = world.createObject("Panel");
  dying.addBehaviour<EchoOnDestroy>(line);
  // The panel has to join the scene first, so that destroying it runs the hook that creates the
  // echo.
  world.settle();
  world.destroy(dying);
  world.settle();
  EXPECT_TRUE(audio.calls.empty());
}

// Tearing the world down runs no hooks; the backend outlives it and must not sound on.
TEST_F(AudioTest, TearingTheWorldDownSilencesTheBackend) {
  // Declared outside the block, so it is still there to read after the world has gone.
  RecordingAudio device;
  {
    engine::World other{engine::WorldServices{&store, nullptr, &device}};
    AudioSource& music = other.createObject("Music").addBehaviour<AudioSource>();
    other.settle();
    music.setClip(line);
    // No step follows: the closing brace destroys the world while the sound is on, and the stop
    // expected below has to come from that.
    music.play();
  }
  EXPECT_EQ(device.calls, (std::vector<std::string>{"start goodbye 1.000000", "stop"}));
}

}  // namespace
