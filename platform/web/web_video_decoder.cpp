// The web build has no FFmpeg, and the page's <video> element plays the game's videos (as WebM, which
// every browser plays): a video's pictures are not decoded in the game. Its decoder says that the
// picture lies beneath the drawing, which leaves the video's rectangle clear over the element
// (platform/web/page_video.cpp drives it); its sound comes from the element too. The game times the
// video by its clip's length, which the game's list of clips gives.
#include "platform/ffmpeg/ffmpeg_video_decoder.hpp"

namespace platform {

std::unique_ptr<FfmpegVideoDecoder> FfmpegVideoDecoder::open(const std::filesystem::path& file) {
  std::unique_ptr<FfmpegVideoDecoder> decoder(new FfmpegVideoDecoder(file));
  // The shape of the screen, for a video drawn fitted to it; the element keeps its own proportions.
  decoder->frame_.width = 1920;
  decoder->frame_.height = 1080;
  decoder->frame_.beneath = true;
  return decoder;
}

FfmpegVideoDecoder::~FfmpegVideoDecoder() = default;

const VideoFrame* FfmpegVideoDecoder::frameAt(double /*seconds*/) { return &frame_; }

std::vector<std::int16_t> FfmpegVideoDecoder::decodeSound(int /*rate*/, int /*channels*/) const { return {}; }

}  // namespace platform
