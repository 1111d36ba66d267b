#include "engine/audio.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/game_object.hpp"
#include "engine/game_time.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"

namespace engine {

AudioClipRef makeAudioClip(std::string name, float seconds) {
  return std::make_shared<const AudioClip>(AudioClip{std::move(name), std::max(0.0f, seconds)});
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
  playing_ = true;
  time_ = 0.0f;
  sounding_ = &world().audio();
  sounding_->start(sourceId(), *clip_, volume_, loop_);
}

void AudioSource::stop() { halt(); }

void AudioSource::halt() {
  if (sounding_) sounding_->stop(sourceId());
  sounding_ = nullptr;
  playing_ = false;
  time_ = 0.0f;
}

void AudioSource::setVolume(float volume) {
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

}  // namespace engine
