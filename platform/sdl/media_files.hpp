#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.hpp"
#include "engine/video.hpp"
#include "platform/common/asset_folder.hpp"
#include "platform/common/by_name.hpp"
#include "platform/ffmpeg/ffmpeg_video_decoder.hpp"
#include "platform/sdl/sdl_handles.hpp"
#include "platform/sdl/sdl_mixer_device.hpp"
#include "platform/sdl/video_frame.hpp"

namespace platform {

// The game's sound and video files, each read once. Sound clips (Ogg Vorbis or WAV) are decoded
// by SDL_mixer into the device's format, which gives their length; videos are opened with FFmpeg,
// which gives theirs. The decoded sounds and the video decoders stay here for the backend and the
// drawing to use. A clip made elsewhere is found by its name; one whose length differs from its
// file's by more than a frame is named in one debug line, since the game times things by it.
class MediaFiles final : public VideoFrameSource {
public:
  // `device` must be open for sound clips to be read; it outlives this.
  MediaFiles(AssetFolder assets, MixerDevice& device);
  ~MediaFiles() override;

  // The clip of a file with the file's length; a missing or unreadable file gives a clip of
  // length 0, with one debug line. The same name gives the same clip.
  [[nodiscard]] engine::AudioClipRef audioClip(std::string_view name);
  [[nodiscard]] engine::VideoClipRef videoClip(std::string_view name);
  [[nodiscard]] const VideoFrame* frameAt(const engine::VideoClip& clip, double seconds) override;

  // The decoded sound of a clip (read now if it was not); nullptr when it has none.
  [[nodiscard]] Mix_Chunk* sound(const engine::AudioClip& clip);
  // The sound track of a video as decoded samples in the device's format; empty without one.
  [[nodiscard]] const std::vector<std::int16_t>& videoSound(const engine::VideoClip& clip);

  // What is held decoded now: the sound clips' and the videos' samples, and the videos' pictures.
  [[nodiscard]] std::size_t decodedSoundBytes() const;
  [[nodiscard]] std::size_t decodedVideoPictureBytes() const;

private:
  struct Sound {
    engine::AudioClipRef clip;
    sdl::Chunk chunk;
    bool lengthChecked = false;  // a clip made elsewhere was compared with the file
  };
  struct Video {
    engine::VideoClipRef clip;
    std::unique_ptr<FfmpegVideoDecoder> decoder;
    bool soundDecoded = false;
    std::vector<std::int16_t> sound;
    std::size_t pictureBytes = 0;  // the decoded picture the decoder holds, once one was asked for
  };

  Sound& loadSound(std::string_view name);
  Video& loadVideo(std::string_view name);
  [[nodiscard]] std::optional<std::filesystem::path> findVideoFile(std::string_view name) const;

  AssetFolder assets_;
  MixerDevice& device_;
  ByName<Sound> sounds_;
  ByName<Video> videos_;
};

}  // namespace platform
