#pragma once

#include <array>
#include <cstdint>

namespace engine {
struct VideoClip;
}

namespace platform {

// One decoded picture of a video, in planar YUV 4:2:0. `serial` changes whenever the picture
// does, so a texture is uploaded again only then.
struct VideoFrame {
  int width = 0;
  int height = 0;
  std::array<const std::uint8_t*, 3> planes{};
  std::array<int, 3> pitches{};
  std::uint64_t serial = 0;
  // The picture is not here: something under the drawing shows it (a page's video element), so the
  // drawing leaves the video's rectangle clear, and what lies over it is drawn over the video.
  bool beneath = false;
};

// Where the drawing finds the picture a video clip shows at a moment.
class VideoFrameSource {
public:
  virtual ~VideoFrameSource() = default;
  // The picture of `clip` at `seconds` into it; nullptr when the clip has no readable video.
  [[nodiscard]] virtual const VideoFrame* frameAt(const engine::VideoClip& clip, double seconds) = 0;
};

}  // namespace platform
