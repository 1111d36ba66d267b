#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio.hpp"
#include "platform/sdl/media_files.hpp"
#include "platform/sdl/sdl_extras.hpp"
#include "platform/sdl/sdl_handles.hpp"

namespace engine {
class World;
}

namespace platform {

// Plays the game's audio sources through SDL_mixer, one mixer channel per sounding source, and
// the sound of its videos beside them. The engine's sources stay the truth for what plays and for
// how long: they call start and stop, and this only makes it heard.
class MixerAudio final : public engine::AudioBackend {
public:
  explicit MixerAudio(MediaFiles& media);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void start(engine::AudioSourceId source, const engine::AudioClip& clip, float volume, bool loop) override;
  void stop(engine::AudioSourceId source) override;
  void setVolume(engine::AudioSourceId source, float volume) override;
  void setLooping(engine::AudioSourceId source, bool loop) override;

  // Once a frame: starts, restarts and stops the sound of the world's video players to match them.
  void followVideos(const engine::World& world);
  // Pauses every sound (the game went to the background) or lets it go on.
  void pause(bool paused);

  // Sources that hold a mixer channel now.
  [[nodiscard]] int soundingCount() const;

private:
  struct Voice {
    engine::AudioSourceId source = 0;
    bool used = false;
    bool loop = false;
    Mix_Chunk* chunk = nullptr;
    sdl::Chunk own;  // a video's sound from where the video stands
  };
  struct VideoState {
    engine::AudioSourceId player = 0;
    bool playing = false;
    float lastTime = 0.0f;
    bool seen = false;
  };

  Voice* voiceOf(engine::AudioSourceId source);
  int channelFor(engine::AudioSourceId source);
  void play(int channel, Mix_Chunk* chunk, float volume, bool loop);
  void startVideoSound(engine::AudioSourceId player, const engine::VideoClip& clip, float from);

  MediaFiles& media_;
  const SdlMixerLibrary& mix_;
  std::vector<Voice> voices_;  // one per mixer channel
  std::vector<VideoState> videos_;
  std::vector<engine::VideoPlayer*> players_;
};

}  // namespace platform
