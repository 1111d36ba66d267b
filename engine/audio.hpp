#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/behaviour.hpp"

namespace engine {

// A sound asset: its name (which the real backend loads it by) and its length in seconds.
// Clips are shared and never change; sources compare them by identity.
struct AudioClip {
  std::string name;
  float length = 0.0f;
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

// A clip of `seconds` (less than 0 counts as 0).
[[nodiscard]] AudioClipRef makeAudioClip(std::string name, float seconds);

// Names one audio source to the backend; stable for the source's life.
using AudioSourceId = std::uint64_t;

// Plays the sound of audio sources on a real device. Sources keep their own clocks and call the
// backend only when something changes: a start (also a restart), a stop, a new volume, a new
// loop flag. A stop of a source that is not sounding is harmless.
class AudioBackend {
public:
  virtual ~AudioBackend() = default;
  virtual void start(AudioSourceId source, const AudioClip& clip, float volume, bool loop) = 0;
  virtual void stop(AudioSourceId source) = 0;
  virtual void setVolume(AudioSourceId source, float volume) = 0;
  virtual void setLooping(AudioSourceId source, bool loop) = 0;
};

// The headless backend: plays nothing. The sources' clocks run all the same.
class SilentAudio final : public AudioBackend {
public:
  void start(AudioSourceId, const AudioClip&, float, bool) override {}
  void stop(AudioSourceId) override {}
  void setVolume(AudioSourceId, float) override {}
  void setLooping(AudioSourceId, bool) override {}
};

// Plays one clip at a time. It runs on real time, so sound goes on while game time is frozen
// (the quit confirmation's goodbye line plays with the time scale at 0).
//
// - `play` starts the clip from its beginning, also when it is already playing. Without a clip,
//   or on an inactive object or a switched-off source, it does nothing but write a debug line.
// - A source that does not loop stops by itself at the end of its clip.
// - Giving a source another clip stops it; the new clip waits for the next `play`.
// - Switching the source off, deactivating its object or destroying it stops it.
class AudioSource final : public Behaviour {
public:
  AudioSource() : Behaviour(TickPass::Media) {}
  ~AudioSource() override;

  [[nodiscard]] const AudioClipRef& clip() const { return clip_; }
  void setClip(AudioClipRef clip);

  void play();
  void stop();
  [[nodiscard]] bool isPlaying() const { return playing_; }
  // Seconds into the clip; 0 while stopped.
  [[nodiscard]] float playbackTime() const { return time_; }

  [[nodiscard]] float volume() const { return volume_; }
  // Clamped to 0..1.
  void setVolume(float volume);
  [[nodiscard]] bool loop() const { return loop_; }
  void setLoop(bool loop);

  [[nodiscard]] AudioSourceId sourceId() const;

protected:
  void onUpdate() override;
  void onDisable() override;

private:
  void halt();

  AudioClipRef clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool playing_ = false;
  float time_ = 0.0f;
  // The backend the sound was started on, kept so that a source freed without its hooks (an
  // object dropped before it joined the scene) still silences it. Backends outlive their world.
  AudioBackend* sounding_ = nullptr;
};

}  // namespace engine
