// The web build has no FFmpeg: a video's pictures are not decoded in the game. Every video reads as
// one without pictures or sound, so the game's video players count its length and the drawing shows
// its placeholder.
#include "engine/log.hpp"
#include "platform/ffmpeg/ffmpeg_video_decoder.hpp"

namespace platform {

std::unique_ptr<FfmpegVideoDecoder> FfmpegVideoDecoder::open(const std::filesystem::path& file) {
  engine::debugLog("video " + file.filename().string() + " is not decoded in the browser");
  return nullptr;
}

FfmpegVideoDecoder::~FfmpegVideoDecoder() = default;

const VideoFrame* FfmpegVideoDecoder::frameAt(double /*seconds*/) { return nullptr; }

std::vector<std::int16_t> FfmpegVideoDecoder::decodeSound(int /*rate*/, int /*channels*/) const { return {}; }

}  // namespace platform
