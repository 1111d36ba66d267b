#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/sdl/video_frame.hpp"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace platform {

// Reads one video file with FFmpeg: its length, the picture at any moment (decoding forward from
// the last one asked for, from the start again when asked for an earlier moment) and its whole
// sound track.
class FfmpegVideoDecoder {
public:
  // Nothing (with a debug line naming the file) when the file cannot be read as a video.
  [[nodiscard]] static std::unique_ptr<FfmpegVideoDecoder> open(const std::filesystem::path& file);
  ~FfmpegVideoDecoder();
  FfmpegVideoDecoder(const FfmpegVideoDecoder&) = delete;
  FfmpegVideoDecoder& operator=(const FfmpegVideoDecoder&) = delete;

  // Seconds, as the file tells: its longest stream.
  [[nodiscard]] double length() const { return length_; }
  [[nodiscard]] bool hasPicture() const { return video_ != nullptr; }

  // The picture showing at `seconds`: the last one that starts at or before it (the first
  // picture before it starts). Nullptr for a file without pictures.
  [[nodiscard]] const VideoFrame* frameAt(double seconds);

  // The sound track as interleaved signed 16-bit samples at `rate` Hz over `channels`; empty
  // when the file has none.
  [[nodiscard]] std::vector<std::int16_t> decodeSound(int rate, int channels) const;

private:
  explicit FfmpegVideoDecoder(std::filesystem::path file) : file_(std::move(file)) {}
  bool openPicture();
  void rewind();
  // The next decoded picture into `next_`; false at the end of the stream.
  bool decodeNext();
  [[nodiscard]] double startOf(const AVFrame& frame) const;
  void show(AVFrame& frame);

  std::filesystem::path file_;
  double length_ = 0.0;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* video_ = nullptr;
  int stream_ = -1;
  AVPacket* packet_ = nullptr;
  AVFrame* shown_ = nullptr;  // the picture showing now
  AVFrame* next_ = nullptr;   // decoded, not yet due
  bool hasShown_ = false;
  bool hasNext_ = false;
  bool ended_ = false;
  SwsContext* convert_ = nullptr;  // for pictures that are not already planar 4:2:0
  std::vector<std::uint8_t> converted_;
  VideoFrame frame_;
};

}  // namespace platform
