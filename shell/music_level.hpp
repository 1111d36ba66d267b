#pragma once

#include <string_view>

#include "engine/audio.hpp"
#include "engine/behaviour.hpp"

namespace engine {
class World;
}

namespace shell {

// Kept on the music object: the level the scene gave its music when the object was created. The
// music returns to it once nothing else sounds. Kept by the music object itself, so that music
// that lives on across scenes never takes its ducked level for its normal one.
class MusicLevel final : public engine::Behaviour {
public:
  [[nodiscard]] float normalVolume() const { return normalVolume_; }

protected:
  void onCreate() override;

private:
  float normalVolume_ = 1.0f;
};

// The audio source of the music object (tagged "BGM"), or nullptr with one debug line naming
// `forWhat` when the scene has no music object or it has no audio source.
[[nodiscard]] engine::AudioSource* findMusicSource(const engine::World& world, std::string_view forWhat);

}  // namespace shell
