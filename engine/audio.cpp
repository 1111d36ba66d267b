#include "engine/audio.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/game_object.hpp"
#include "engine/game_time.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"

namespace engine {

AudioClipRef makeAudioClip(std::string name, float seconds) {
  return std::make_shared<const AudioClip>(AudioClip{std::move(name), std::max(0.0f, seconds)});
}

namespace {

// Where the world stands in its run of frames: inside frame n (2n), or after it, between frames
// (2n + 1).
std::uint64_t momentOf(const World& world) { return 2 * world.time().frameCount + (world.inFrame() ? 0 : 1); }

}  // namespace

void JoinRequest::ask(const World& world) {
  asked_ = true;
  // Objects made between frames are taken in as the next frame begins.
  const std::uint64_t now = momentOf(world);
  lastMoment_ = world.inFrame() ? now : now + 1;
}

bool JoinRequest::takeAtJoin(const World& world) {
  const bool holds = asked_ && momentOf(world) <= lastMoment_;
  asked_ = false;
  return holds;
}

AudioSource::~AudioSource() {
  if (sounding_) sounding_->stop(sourceId());
}

AudioSourceId AudioSource::sourceId() const {
  const HandleRegistry::Id id = handle().id();
  return (static_cast<AudioSourceId>(id.generation) << 32U) | id.index;
}

void AudioSource::setClip(AudioClipRef clip) {
  if (clip == clip_) return;
  halt();
  clip_ = std::move(clip);
}

void AudioSource::play() {
  if (!clip_) {
    debugLog("audio source without a clip on " + gameObject().name());
    return;
  }
  if (!isActiveAndEnabled()) {
    debugLog("audio source on an inactive object cannot play: " + gameObject().name());
    return;
  }
  if (!joined_) {
    // Not in the scene yet: it may still be switched off or deactivated before it joins, and a
    // sound once started on the device would play on regardless.
    playOnJoin_.ask(world());
    return;
  }
  startSound();
}

bool AudioSource::isPlaying() const { return playing_ || (playOnJoin_.asked() && isActiveAndEnabled()); }

void AudioSource::onCreate() {
  joined_ = true;
  if (playOnJoin_.takeAtJoin(world()) && enabled()) startSound();
}

void AudioSource::startSound() {
  playing_ = true;
  time_ = 0.0f;
  sounding_ = &world().audio();
  sounding_->start(sourceId(), *clip_, volume_, loop_);
}

void AudioSource::stop() { halt(); }

void AudioSource::halt() {
  playOnJoin_.drop();
  if (sounding_) sounding_->stop(sourceId());
  sounding_ = nullptr;
  playing_ = false;
  time_ = 0.0f;
}

void AudioSource::setVolume(float volume) {
  if (!std::isfinite(volume)) {
    debugLog("audio source on " + gameObject().name() + " was given a volume that is not a finite number; keeping " +
             std::to_string(volume_));
    return;
  }
  const float clamped = std::clamp(volume, 0.0f, 1.0f);
  if (clamped == volume_) return;
  volume_ = clamped;
  if (sounding_) sounding_->setVolume(sourceId(), volume_);
}

void AudioSource::setLoop(bool loop) {
  if (loop == loop_) return;
  loop_ = loop;
  if (sounding_) sounding_->setLooping(sourceId(), loop_);
}

void AudioSource::onUpdate() {
  if (!playing_) return;
  time_ += time().unscaledDeltaTime;
  const float length = clip_->length;
  if (time_ < length) return;
  if (!loop_) {
    halt();
  } else if (length > 0.0f) {
    time_ = std::fmod(time_, length);
  } else {
    time_ = 0.0f;  // a looping clip of no length sounds on without a clock to keep
  }
}

void AudioSource::onDisable() { halt(); }

void playClip(AudioSource* source, const AudioClipRef& clip) {
  if (!clip) return;
  if (!source) {
    debugLog("no audio source to play " + clip->name);
    return;
  }
  if (source->clip() != clip) source->setClip(clip);
  source->play();
}

}  // namespace engine
