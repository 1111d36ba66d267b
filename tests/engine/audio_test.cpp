#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using engine::AudioSource;
using engine::GameObject;

// Writes down every call the sources make, one line each.
class RecordingAudio final : public engine::AudioBackend {
public:
  void start(engine::AudioSourceId, const engine::AudioClip& clip, float volume, bool loop) override {
    calls.push_back("start " + clip.name + " " + std::to_string(volume) + (loop ? " loop" : ""));
  }
  void stop(engine::AudioSourceId) override { calls.emplace_back("stop"); }
  void setVolume(engine::AudioSourceId, float volume) override { calls.push_back("volume " + std::to_string(volume)); }
  void setLooping(engine::AudioSourceId, bool loop) override { calls.push_back(loop ? "loop" : "once"); }

  std::vector<std::string> calls;
};

class AudioTest : public ::testing::Test {
protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  engine::MemoryProgressStore store;
  RecordingAudio audio;
  engine::World world{engine::WorldServices{&store, nullptr, &audio}};
  GameObject& object = world.createObject("Voice");
  AudioSource& source = object.addBehaviour<AudioSource>();
  engine::AudioClipRef line = engine::makeAudioClip("goodbye", 1.0f);

  void SetUp() override { world.settle(); }
  void advance(float seconds) {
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
  source.setVolume(0.5f);
  source.setLoop(false);
  source.setVolume(2.0f);  // clamped to 1
  EXPECT_EQ(source.volume(), 1.0f);
  source.setLoop(true);
  advance(0.2f);
  source.play();  // starts over from the beginning
  EXPECT_EQ(source.playbackTime(), 0.0f);
  source.stop();
  source.stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(audio.calls, (std::vector<std::string>{"start goodbye 0.500000", "volume 1.000000", "loop",
                                                   "start goodbye 1.000000 loop", "stop"}));
}

TEST_F(AudioTest, LoopingSourcePlaysOnAndWrapsItsClock) {
  source.setClip(line);
  source.setLoop(true);
  source.play();
  advance(2.5f);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.playbackTime(), 0.5f, 1e-3f);
  EXPECT_EQ(audio.calls.size(), 1u);
}

// The quit confirmation freezes game time and plays its goodbye line.
TEST_F(AudioTest, RunsOnRealTimeWhileGameTimeIsFrozen) {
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
  source.setClip(engine::makeAudioClip("hello", 2.0f));
  EXPECT_FALSE(source.isPlaying());
  source.play();
  advance(1.5f);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(audio.calls, (std::vector<std::string>{"start goodbye 1.000000", "stop", "start hello 1.000000"}));
}

TEST_F(AudioTest, SwitchingOffDeactivatingOrDestroyingStopsIt) {
  source.setClip(line);
  source.play();
  source.setEnabled(false);
  EXPECT_FALSE(source.isPlaying());
  source.play();  // a switched-off source stays silent
  EXPECT_FALSE(source.isPlaying());
  source.setEnabled(true);

  source.play();
  object.setActive(false);
  EXPECT_FALSE(source.isPlaying());
  object.setActive(true);

  source.play();
  world.destroy(object);
  world.step(kFrame);
  EXPECT_EQ(audio.calls, (std::vector<std::string>{"start goodbye 1.000000", "stop", "start goodbye 1.000000", "stop",
                                                   "start goodbye 1.000000", "stop"}));
  EXPECT_TRUE(support::logged("cannot play"));
}

// An object that a destroy hook creates under its dying parent is dropped without hooks; a sound
// it started must still end.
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

TEST_F(AudioTest, SourceFreedWithoutItsHooksStillSilencesTheBackend) {
  GameObject& dying = world.createObject("Panel");
  dying.addBehaviour<EchoOnDestroy>(line);
  world.settle();
  world.destroy(dying);
  world.settle();
  EXPECT_EQ(audio.calls, (std::vector<std::string>{"start goodbye 1.000000", "stop"}));
}

}  // namespace
