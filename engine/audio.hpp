#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/behaviour.hpp"

namespace engine {

class World;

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

// A play asked for before the world took a media behaviour in: it is carried out when the
// behaviour joins the scene, active and switched on, by the end of the frame the play was asked
// in (asked between frames: by the end of the next frame, which takes the new objects in first).
// A player whose object joins inactive gets its first hooks only when the object is activated,
// possibly much later; an old request must not start it then. Shared by sound and video.
class JoinRequest {
public:
  void ask(const World& world);
  void drop() { asked_ = false; }
  [[nodiscard]] bool asked() const { return asked_; }
  // Whether the request still holds at a join now; it is used up either way.
  [[nodiscard]] bool takeAtJoin(const World& world);

private:
  bool asked_ = false;
  std::uint64_t lastMoment_ = 0;  // the last moment at which a join carries the request out
};

// Plays one clip at a time. It runs on real time, so sound goes on while game time is frozen
// (the quit confirmation's goodbye line plays with the time scale at 0).
//
// - `play` starts the clip from its beginning, also when it is already playing. Without a clip,
//   or on an inactive object or a switched-off source, it does nothing but write a debug line.
// - A source that the world has not taken in yet (made this frame) reads as playing at once but
//   starts sounding when it joins the scene at the end of the frame; switched off, or its object
//   deactivated, before then, it never starts.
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
  [[nodiscard]] bool isPlaying() const;
  // Seconds into the clip; 0 while stopped.
  [[nodiscard]] float playbackTime() const { return time_; }

  [[nodiscard]] float volume() const { return volume_; }
  // Clamped to 0..1; a volume that is not a finite number keeps the current one, with a debug
  // line.
  void setVolume(float volume);
  [[nodiscard]] bool loop() const { return loop_; }
  void setLoop(bool loop);

  [[nodiscard]] AudioSourceId sourceId() const;

protected:
  void onCreate() override;
  void onUpdate() override;
  void onDisable() override;

private:
  void startSound();
  void halt();

  AudioClipRef clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool playing_ = false;  // sounding on the backend
  float time_ = 0.0f;
  bool joined_ = false;   // the world has taken the source in (its created hook ran)
  JoinRequest playOnJoin_;
  // The backend the sound was started on, kept so that a source freed without its hooks (the
  // world torn down) still silences it. Backends outlive their world.
  AudioBackend* sounding_ = nullptr;
};

// The way a behaviour plays one of its sounds on its object's audio source: the source takes
// the clip (when it holds another) and plays it from the start. An empty clip is a sound the
// scene left out and plays nothing; a missing source writes a debug line.
void playClip(AudioSource* source, const AudioClipRef& clip);

}  // namespace engine
