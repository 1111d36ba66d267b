#pragma once

namespace engine {

// Plays the sound of audio sources on a real device. The headless backend plays nothing: the
// sources keep their own clocks either way.
class AudioBackend {
public:
  virtual ~AudioBackend() = default;
};

class SilentAudio final : public AudioBackend {};

}  // namespace engine
