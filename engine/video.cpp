#include "engine/video.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/game_object.hpp"
#include "engine/game_time.hpp"
#include "engine/log.hpp"

namespace engine {

VideoClipRef makeVideoClip(std::string name, float seconds) {
  return std::make_shared<const VideoClip>(VideoClip{std::move(name), std::max(0.0f, seconds)});
}

void VideoPlayer::setClip(VideoClipRef clip) {
  if (clip == clip_) return;
  stop();
  clip_ = std::move(clip);
}

void VideoPlayer::play() {
  if (!clip_) {
    debugLog("video player without a clip on " + gameObject().name());
    return;
  }
  if (!isActiveAndEnabled()) {
    debugLog("video player on an inactive object cannot play: " + gameObject().name());
    return;
  }
  if (playing_) return;
  playing_ = true;
  time_ = 0.0f;  // not playing means stopped (rewound) or finished: both start over
}

void VideoPlayer::stop() {
  playing_ = false;
  time_ = 0.0f;
}

void VideoPlayer::onUpdate() {
  if (!playing_) return;
  const float length = clip_->length;
  if (loop_ && length <= 0.0f) return;  // a looping clip of no length has no loop point to reach
  time_ += time().unscaledDeltaTime;
  if (time_ < length) return;
  if (loop_) {
    time_ = std::fmod(time_, length);
  } else {
    playing_ = false;
    time_ = length;
  }
  // Raised last: a listener may play, stop or load another scene.
  loopPointReached.raise(*this);
}

void VideoPlayer::onDisable() { stop(); }

}  // namespace engine
