/*
 * Decodes a video's pictures on demand and its sound in one go, through the FFmpeg function table.
 * For pictures, a packet read from the file goes to the codec, a decoded frame waits in `next_`
 * until it is due, then moves to `shown_` and is described in `frame_` as three planes. Time runs
 * forward through this chain, and an earlier moment restarts it from the beginning. Sound uses a
 * separate opening of the file, so it leaves the position of the pictures alone. Nothing here may
 * run before the library table has loaded.
 */
#include "platform/ffmpeg/ffmpeg_video_decoder.hpp"

#include <algorithm>
#include <string>

#include "engine/log.hpp"
#include "platform/ffmpeg/ffmpeg_library.hpp"

namespace platform {
namespace {

// The library table: every decoder was opened after it loaded.
const FfmpegLibrary& ff() { return *ffmpegLibrary(); }

// A little slack so that a picture due exactly now is taken despite rounding.
constexpr double kDueSlack = 1e-4;

std::string errorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  ff().av_strerror(code, text, sizeof text);
  return text;
}

// FFmpeg's free functions take the address of a pointer and null it. Here that is only the
// deleter's own parameter, which is enough because unique_ptr has already let go of its copy.
struct FormatCloser {
  void operator()(AVFormatContext* format) const { ff().avformat_close_input(&format); }
};
struct CodecCloser {
  void operator()(AVCodecContext* codec) const { ff().avcodec_free_context(&codec); }
};
struct FrameFree {
  void operator()(AVFrame* frame) const { ff().av_frame_free(&frame); }
};
struct PacketFree {
  void operator()(AVPacket* packet) const { ff().av_packet_free(&packet); }
};
struct ResamplerFree {
  void operator()(SwrContext* resampler) const { ff().swr_free(&resampler); }
};

// The caller owns the result and must close it. When opening fails, FFmpeg has freed the context
// itself; once it is open, a failure has to close it here.
AVFormatContext* openFormat(const std::filesystem::path& file) {
  AVFormatContext* format = nullptr;
  if (const int code = ff().avformat_open_input(&format, file.string().c_str(), nullptr, nullptr); code < 0) {
    engine::debugLog("video " + file.filename().string() + " cannot be opened: " + errorText(code));
    return nullptr;
  }
  if (const int code = ff().avformat_find_stream_info(format, nullptr); code < 0) {
    engine::debugLog("video " + file.filename().string() + " cannot be read: " + errorText(code));
    ff().avformat_close_input(&format);
    return nullptr;
  }
  return format;
}

AVCodecContext* openCodec(const AVStream& stream) {
  const AVCodec* codec = ff().avcodec_find_decoder(stream.codecpar->codec_id);
  if (!codec) return nullptr;
  AVCodecContext* context = ff().avcodec_alloc_context3(codec);
  if (!context || ff().avcodec_parameters_to_context(context, stream.codecpar) < 0 || ff().avcodec_open2(context, codec, nullptr) < 0) {
    // Also reached when the allocation gave null, which avcodec_free_context accepts.
    ff().avcodec_free_context(&context);
    return nullptr;
  }
  return context;
}

// Length in seconds. The container's own figure counts in AV_TIME_BASE units, so 12,500,000 gives
// 12.5. Without one, the longest stream decides, each in its own time base: 180,000 ticks of
// 1/90,000 s make 2 s. An unknown duration is negative and fails the test for being above zero; if
// none is known the length is 0.
double lengthOf(const AVFormatContext& format) {
  if (format.duration > 0) return static_cast<double>(format.duration) / AV_TIME_BASE;
  double longest = 0.0;
  for (unsigned i = 0; i < format.nb_streams; ++i) {
    const AVStream& stream = *format.streams[i];
    if (stream.duration > 0) longest = std::max(longest, static_cast<double>(stream.duration) * av_q2d(stream.time_base));
  }
  return longest;
}

}  // namespace

std::unique_ptr<FfmpegVideoDecoder> FfmpegVideoDecoder::open(const std::filesystem::path& file) {
  // Must come first: ff() dereferences the table unchecked, and the destructor uses it too, so no
  // decoder may exist without it.
  if (!ffmpegLibrary()) return nullptr;
  std::unique_ptr<FfmpegVideoDecoder> decoder(new FfmpegVideoDecoder(file));
  decoder->format_ = openFormat(file);
  if (!decoder->format_) return nullptr;
  decoder->length_ = lengthOf(*decoder->format_);
  // A file without a decodable picture still yields a decoder, since its length and sound can be
  // used.
  if (!decoder->openPicture()) engine::debugLog("video " + file.filename().string() + " has no picture that can be decoded");
  return decoder;
}

bool FfmpegVideoDecoder::openPicture() {
  stream_ = ff().av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (stream_ < 0) return false;
  video_ = openCodec(*format_->streams[stream_]);
  if (!video_) return false;
  packet_ = ff().av_packet_alloc();
  shown_ = ff().av_frame_alloc();
  next_ = ff().av_frame_alloc();
  return packet_ && shown_ && next_;
}

// Members may still be null when opening stopped partway; each of these calls accepts that.
FfmpegVideoDecoder::~FfmpegVideoDecoder() {
  ff().sws_freeContext(convert_);
  ff().av_frame_free(&shown_);
  ff().av_frame_free(&next_);
  ff().av_packet_free(&packet_);
  ff().avcodec_free_context(&video_);
  ff().avformat_close_input(&format_);
}

// Seconds from the stream's own start, which need not be zero: with a start of 9,000 and a time
// base of 1/90,000, a timestamp of 99,000 gives 1.0. A frame without a timestamp counts as being
// at the start.
double FfmpegVideoDecoder::startOf(const AVFrame& frame) const {
  const AVStream& stream = *format_->streams[stream_];
  const std::int64_t start = stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time;
  const std::int64_t at = frame.best_effort_timestamp == AV_NOPTS_VALUE ? start : frame.best_effort_timestamp;
  return static_cast<double>(at - start) * av_q2d(stream.time_base);
}

// After the seek, the codec must be flushed: it would otherwise still hold pictures from the old
// position, and once drained it takes no more packets until flushed. Clearing `hasShown_` lets
// frameAt accept the next picture whatever its time.
void FfmpegVideoDecoder::rewind() {
  ff().av_seek_frame(format_, stream_, format_->streams[stream_]->start_time == AV_NOPTS_VALUE
                                      ? 0
                                      : format_->streams[stream_]->start_time,
                AVSEEK_FLAG_BACKWARD);
  ff().avcodec_flush_buffers(video_);
  ff().av_frame_unref(next_);
  hasNext_ = false;
  hasShown_ = false;
  ended_ = false;
}

// Asks the codec for a picture before feeding it, because one packet may yield none or several.
// Once `ended_` is set, further calls return false at once until a rewind.
bool FfmpegVideoDecoder::decodeNext() {
  while (!ended_) {
    const int received = ff().avcodec_receive_frame(video_, next_);
    if (received == 0) return true;
    if (received == AVERROR_EOF) {
      ended_ = true;
      break;
    }
    // The decoder wants more of the file.
    const int read = ff().av_read_frame(format_, packet_);
    if (read < 0) {
      // The loop goes on after this: the next rounds receive the pictures held back, and then
      // AVERROR_EOF ends it.
      ff().avcodec_send_packet(video_, nullptr);  // drains the pictures still held
      continue;
    }
    if (packet_->stream_index == stream_) ff().avcodec_send_packet(video_, packet_);
    ff().av_packet_unref(packet_);
  }
  return false;
}

// With pictures at 0, 0.04 and 0.08 s, asking for 0.05 takes the first two and leaves the third
// waiting in `next_`; asking for 0.09 then shows it without decoding it again. The result points
// to a member that later calls overwrite.
const VideoFrame* FfmpegVideoDecoder::frameAt(double seconds) {
  if (!video_) return nullptr;
  if (hasShown_ && seconds + kDueSlack < startOf(*shown_)) rewind();
  for (;;) {
    if (!hasNext_) hasNext_ = decodeNext();
    // At the end of the stream the last picture stays up.
    if (!hasNext_) break;
    // The very first picture shows from the start, whatever its own time.
    if (hasShown_ && startOf(*next_) > seconds + kDueSlack) break;
    // av_frame_move_ref overwrites its target without releasing it, so the old picture must be let
    // go first or its buffers would leak.
    ff().av_frame_unref(shown_);
    ff().av_frame_move_ref(shown_, next_);
    hasNext_ = false;
    hasShown_ = true;
    show(*shown_);
  }
  return hasShown_ ? &frame_ : nullptr;
}

// Called for every picture passed on the way, even one replaced at once, so `serial` can rise by
// more than one between two results of frameAt.
void FfmpegVideoDecoder::show(AVFrame& frame) {
  ++frame_.serial;
  frame_.width = frame.width;
  frame_.height = frame.height;
  // Already in the right layout: the planes point straight into the frame's buffers, with no copy.
  // They hold only as long as `shown_` keeps that picture.
  if (frame.format == AV_PIX_FMT_YUV420P) {
    for (int i = 0; i < 3; ++i) {
      frame_.planes[static_cast<std::size_t>(i)] = frame.data[i];
      frame_.pitches[static_cast<std::size_t>(i)] = frame.linesize[i];
    }
    return;
  }
  // Reuses the converter while size and format stay the same, and otherwise frees it and makes
  // another, so the returned pointer must replace the old one.
  convert_ = ff().sws_getCachedContext(convert_, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                                  frame.width, frame.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  std::uint8_t* planes[4] = {};
  int pitches[4] = {};
  // Alignment 1 packs the rows without padding: 640x360 needs 230,400 bytes for the first plane
  // and 57,600 for each of the other two, 345,600 in all, with pitches 640, 320 and 320.
  const int bytes = ff().av_image_get_buffer_size(AV_PIX_FMT_YUV420P, frame.width, frame.height, 1);
  if (!convert_ || bytes <= 0) return;
  converted_.resize(static_cast<std::size_t>(bytes));
  ff().av_image_fill_arrays(planes, pitches, converted_.data(), AV_PIX_FMT_YUV420P, frame.width, frame.height, 1);
  ff().sws_scale(convert_, frame.data, frame.linesize, 0, frame.height, planes, pitches);
  for (std::size_t i = 0; i < 3; ++i) {
    frame_.planes[i] = planes[i];
    frame_.pitches[i] = pitches[i];
  }
}

// Decodes the whole track into memory. Any failure while setting up returns an empty vector, the
// same as a file without sound.
std::vector<std::int16_t> FfmpegVideoDecoder::decodeSound(int rate, int channels) const {
  std::vector<std::int16_t> samples;
  const std::unique_ptr<AVFormatContext, FormatCloser> format(openFormat(file_));
  if (!format) return samples;
  const int stream = ff().av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (stream < 0) return samples;
  const std::unique_ptr<AVCodecContext, CodecCloser> codec(openCodec(*format->streams[stream]));
  if (!codec) return samples;

  AVChannelLayout layout{};
  ff().av_channel_layout_default(&layout, channels);
  SwrContext* raw = nullptr;
  if (ff().swr_alloc_set_opts2(&raw, &layout, AV_SAMPLE_FMT_S16, rate, &codec->ch_layout, codec->sample_fmt,
                          codec->sample_rate, 0, nullptr) < 0) {
    return samples;
  }
  const std::unique_ptr<SwrContext, ResamplerFree> resampler(raw);
  if (ff().swr_init(resampler.get()) < 0) return samples;

  const std::unique_ptr<AVPacket, PacketFree> packet(ff().av_packet_alloc());
  const std::unique_ptr<AVFrame, FrameFree> frame(ff().av_frame_alloc());
  // Takes every frame the codec has ready. `room` is an upper bound in samples per channel, so the
  // vector grows by that much and is then cut to what was made: with 2 channels, room for 1,056
  // and 1,024 made, it grows by 2,112 values and keeps 2,048. A failed conversion counts as none
  // made.
  const auto takeFrames = [&] {
    while (ff().avcodec_receive_frame(codec.get(), frame.get()) == 0) {
      const int room = ff().swr_get_out_samples(resampler.get(), frame->nb_samples);
      const std::size_t at = samples.size();
      samples.resize(at + static_cast<std::size_t>(room * channels));
      auto* out = reinterpret_cast<std::uint8_t*>(samples.data() + at);
      const int made = ff().swr_convert(resampler.get(), &out, room, const_cast<const std::uint8_t**>(frame->extended_data),
                                   frame->nb_samples);
      samples.resize(at + static_cast<std::size_t>(std::max(0, made) * channels));
      ff().av_frame_unref(frame.get());
    }
  };
  while (ff().av_read_frame(format.get(), packet.get()) >= 0) {
    if (packet->stream_index == stream && ff().avcodec_send_packet(codec.get(), packet.get()) == 0) takeFrames();
    ff().av_packet_unref(packet.get());
  }
  // The null packet tells the codec that no more input comes, so that it gives out the frames it
  // still holds; without it the end of the sound could be missing.
  ff().avcodec_send_packet(codec.get(), nullptr);
  takeFrames();
  return samples;
}

}  // namespace platform
