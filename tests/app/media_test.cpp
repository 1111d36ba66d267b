// Sound and video files: lengths read from the files, the end of a video, missing files, and the
// mixer backend following the engine's sources and videos.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/audio.hpp"
#include "engine/video.hpp"
#include "engine/world.hpp"
#include "platform/ffmpeg/ffmpeg_video_decoder.hpp"
#include "platform/sdl/media_files.hpp"
#include "platform/sdl/sdl_mixer_audio.hpp"
#include "platform/sdl/sdl_mixer_device.hpp"
#include "tests/app/frontend_support.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using namespace frontend_test;

// `media` is built on `mixer`, so the mixer must be declared first: members are made in this order
// and destroyed in the reverse.
class MediaTest : public support::SceneFixture {
protected:
  platform::MixerDevice mixer{platform::MixerDevice::Output::Silent};
  platform::MediaFiles media{platform::AssetFolder(kAssets), mixer};
};

TEST_F(MediaTest, ClipsTakeTheirLengthFromTheirFiles) {
  ASSERT_TRUE(mixer.ready());
  EXPECT_NEAR(media.audioClip("test/beep")->length, 0.25f, 0.001f);
  EXPECT_NEAR(media.videoClip("test/pattern")->length, 2.0f, 0.01f);
  EXPECT_EQ(media.audioClip("test/beep"), media.audioClip("test/beep")) << "one clip per name";
  EXPECT_NE(media.sound(*media.audioClip("test/beep")), nullptr);
}

// The file lasts 0.25 s but the clip claims 3 s. The sound is given each time all the same; the
// complaint is logged for the first call only, and the last clip, whose length agrees, adds none.
TEST_F(MediaTest, AClipMadeWithAnotherLengthThanItsFileIsNamedOnce) {
  const engine::AudioClipRef listed = engine::makeAudioClip("test/beep", 3.0f);
  EXPECT_NE(media.sound(*listed), nullptr);
  EXPECT_NE(media.sound(*listed), nullptr);
  EXPECT_NE(media.sound(*engine::makeAudioClip("test/beep", 0.25f)), nullptr);
  const auto& lines = support::loggedLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find("said to last") != std::string::npos; }),
            1);
  EXPECT_TRUE(support::logged("sound \"test/beep\" is said to last 3.000 s but its file lasts 0.250 s"));
}

// A missing file gives a clip of length 0 and not a null one, so `->length` can be read straight
// away; what is null is the picture asked of it.
TEST_F(MediaTest, MissingFilesGiveClipsOfNoLengthWithALine) {
  EXPECT_EQ(media.audioClip("test/no-such-sound")->length, 0.0f);
  EXPECT_TRUE(support::logged("sound \"test/no-such-sound\" has no file"));
  EXPECT_EQ(media.videoClip("test/no-such-video")->length, 0.0f);
  EXPECT_TRUE(support::logged("video \"test/no-such-video\" has no file"));
  EXPECT_EQ(media.frameAt(*media.videoClip("test/no-such-video"), 0.0), nullptr);
  // A file that holds nothing.
  const TemporaryFolder folder("video");
  std::ofstream(folder.path() / "empty.ogv").flush();
  EXPECT_EQ(platform::FfmpegVideoDecoder::open(folder.path() / "empty.ogv"), nullptr);
  EXPECT_TRUE(support::logged("video empty.ogv cannot be"));
}

// A build may ship a video only in the format its frontend plays.
TEST_F(MediaTest, AVideoNamedInOneFormatIsFoundInAnother) {
  // Either ending leads to the two-second pattern, while a name without a file still gives length
  // 0.
  EXPECT_NEAR(media.videoClip("test/pattern.webm")->length, 2.0f, 0.05f);
  EXPECT_NE(media.frameAt(*media.videoClip("test/pattern.mp4"), 0.5), nullptr);
  EXPECT_EQ(media.videoClip("test/no-such-video.ogv")->length, 0.0f);
}

// 120 frames make 2.000 s, still short of the file's 2.003 s; the 121st makes about 2.017 s and
// ends it. The rest of the three seconds would bring out a second end event if there were one.
TEST_F(MediaTest, TheVideoEndsAtItsFilesLengthWithOneEndEvent) {
  auto& player = make("Screen").addBehaviour<engine::VideoPlayer>();
  player.setClip(media.videoClip("test/pattern"));
  int ends = 0;
  std::uint64_t endFrame = 0;
  player.loopPointReached.addListener([&](engine::VideoPlayer&) {
    ++ends;
    endFrame = world.time().frameCount;
  });
  settle();
  player.play();
  advance(3.0f);
  EXPECT_EQ(ends, 1);
  // 2.003 s at 60 frames a second: the frame that passes it, counted from the play.
  EXPECT_EQ(endFrame, 121u);
  EXPECT_FALSE(player.isPlaying());
}

// The moments are asked for out of order: forward to 1.5 s, back to 0.5 s, then far past the end.
// The pattern is red early and blue later, so the colour tells which moment was decoded.
TEST_F(MediaTest, TheDecoderShowsThePictureOfEachMomentAndRewinds) {
  auto decoder = platform::FfmpegVideoDecoder::open(kAssets / "test" / "pattern.ogv");
  ASSERT_NE(decoder, nullptr);
  const platform::VideoFrame* frame = decoder->frameAt(0.0);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->width, 160);
  EXPECT_EQ(frame->height, 90);
  // Red in Y'CbCr has a high Cr; blue a high Cb.
  const auto redness = [](const platform::VideoFrame& f) { return f.planes[2][0] - f.planes[1][0]; };
  // The first bytes of planes 1 and 2 are Cb and Cr at the top left corner. Pure red gives about
  // 240 - 90 = 150 here, blue about 110 - 240 = -130.
  EXPECT_GT(redness(*frame), 100);
  const std::uint64_t serial = frame->serial;
  EXPECT_EQ(decoder->frameAt(0.01)->serial, serial) << "the same picture is not decoded again";
  EXPECT_LT(redness(*decoder->frameAt(1.5)), -100);
  EXPECT_GT(redness(*decoder->frameAt(0.5)), 100) << "back to an earlier moment";
  EXPECT_LT(redness(*decoder->frameAt(100.0)), -100) << "past the end: the last picture";

  const std::vector<std::int16_t> sound = decoder->decodeSound(48000, 2);
  // The samples of both channels are in one list, so two seconds at 48000 a second are 192000 of
  // them.
  EXPECT_NEAR(static_cast<double>(sound.size()) / (48000.0 * 2.0), 2.0, 0.05);
}

// Adds a second world whose audio service is the mixer backend. The order of the members matters:
// the mixer is opened before the backend is made, and the backend is made before the world that
// uses it.
class MixerTest : public MediaTest {
protected:
  // Sound plays through an open mixer; the silent one opens when first asked.
  bool mixerReady = mixer.ready();
  platform::MixerAudio audio{media};
  engine::World audible{engine::WorldServices{&store, &device, &audio, kSeed}};

  // followVideos comes after the step, so it sees the players as that frame left them.
  void stepAudible(int frames) {
    for (int i = 0; i < frames; ++i) {
      audible.step(kFrameSeconds);
      audio.followVideos(audible);
    }
  }
};

// play and stop change the count at once, without a step. Ten frames are 0.17 s, within the beep's
// 0.25 s; twenty are 0.33 s, past it. Looping, forty frames (0.67 s) outlast the beep twice and
// the channel is still held.
TEST_F(MixerTest, ASourceHoldsAChannelWhileTheEngineSaysItPlays) {
  auto& source = audible.createObject("Beep").addBehaviour<engine::AudioSource>();
  source.setClip(media.audioClip("test/beep"));
  audible.settle();
  source.play();
  EXPECT_EQ(audio.soundingCount(), 1);
  stepAudible(10);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(audio.soundingCount(), 1);
  stepAudible(10);  // past 0.25 s
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(audio.soundingCount(), 0);

  source.setLoop(true);
  source.play();
  stepAudible(40);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(audio.soundingCount(), 1);
  source.stop();
  EXPECT_EQ(audio.soundingCount(), 0);
}

// SDL_mixer starts out with 8 channels, so forty sources sounding at once need more to be
// allocated.
TEST_F(MixerTest, ManySourcesGetChannelsOfTheirOwn) {
  std::vector<engine::AudioSource*> sources;
  for (int i = 0; i < 40; ++i) {
    auto& source = audible.createObject("Source").addBehaviour<engine::AudioSource>();
    source.setClip(media.audioClip("test/beep"));
    sources.push_back(&source);
  }
  audible.settle();
  for (engine::AudioSource* source : sources) source->play();
  EXPECT_EQ(audio.soundingCount(), 40);
}

// Each change is followed by a step, because the backend learns of videos through followVideos.
TEST_F(MixerTest, AVideosSoundFollowsThePlayer) {
  auto& player = audible.createObject("Screen").addBehaviour<engine::VideoPlayer>();
  player.setClip(media.videoClip("test/pattern"));
  audible.settle();
  stepAudible(1);
  EXPECT_EQ(audio.soundingCount(), 0);
  player.play();
  stepAudible(1);
  EXPECT_EQ(audio.soundingCount(), 1);
  player.stop();
  stepAudible(1);
  EXPECT_EQ(audio.soundingCount(), 0);
  player.play();
  stepAudible(1);
  audible.destroy(player.gameObject());
  stepAudible(1);
  EXPECT_EQ(audio.soundingCount(), 0) << "a destroyed player takes its sound with it";
}

}  // namespace
