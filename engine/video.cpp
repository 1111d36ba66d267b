#include "engine/video.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/game_object.hpp"
#include "engine/game_time.hpp"
#include "engine/log.hpp"

namespace engine {
namespace {

// One long frame (the game coming back from the background) may run over many passes of a short
// looping video; the surplus whole passes are skipped without their events.
constexpr int kMaxLoopPassesPerFrame = 16;

}  // namespace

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
  if (!joined_) {
    // Not in the scene yet: it may still be switched off or deactivated before it joins.
    playOnJoin_.ask(world());
    return;
  }
  startPlaying();
}

bool VideoPlayer::isPlaying() const { return playing_ || (playOnJoin_.asked() && isActiveAndEnabled()); }

void VideoPlayer::onCreate() {
  joined_ = true;
  if (playOnJoin_.takeAtJoin(world()) && enabled()) startPlaying();
}

void VideoPlayer::startPlaying() {
  playing_ = true;
  time_ = 0.0f;  // not playing means stopped (rewound) or finished: both start over
  ++run_;
}

void VideoPlayer::stop() {
  playOnJoin_.drop();
  if (playing_) ++run_;
  playing_ = false;
  time_ = 0.0f;
}

void VideoPlayer::onUpdate() {
  if (!playing_) return;
  const float length = clip_->length;
  if (loop_) {
    raiseLoopPoints(advanceLoop(time().unscaledDeltaTime));
    return;
  }
  time_ += time().unscaledDeltaTime;
  if (time_ < length) return;
  playing_ = false;
  ++run_;
  time_ = length;
  // Raised last: a listener may play, stop or load another scene.
  loopPointReached.raise(*this);
}

int VideoPlayer::advanceLoop(float deltaTime) {
  const float length = clip_->length;
  // A looping clip of no length has no loop point to reach; a frame that is not a number moves
  // nothing.
  if (length <= 0.0f || !(deltaTime > 0.0f)) return 0;
  float remaining = deltaTime;
  int passes = 0;
  // The sum as the clock will hold it decides: one that rounds up to the length is a loop point.
  while (time_ + remaining >= length) {
    remaining = std::max(0.0f, remaining - (length - time_));
    time_ = 0.0f;
    ++passes;
    if (passes >= kMaxLoopPassesPerFrame) {
      // Past this many, the surplus whole passes are skipped; an endless frame lands on the start.
      remaining = std::isfinite(remaining) ? std::fmod(remaining, length) : 0.0f;
    }
  }
  time_ += remaining;
  return passes;
}

void VideoPlayer::raiseLoopPoints(int count) {
  const std::uint64_t run = run_;
  for (int i = 0; i < count && run == run_ && isActiveAndEnabled(); ++i) loopPointReached.raise(*this);
}

void VideoPlayer::onDisable() { stop(); }

}  // namespace engine
