#pragma once

#include <vector>

#include "engine/audio.hpp"
#include "engine/behaviour.hpp"
#include "engine/handle.hpp"

namespace shell {

// Lowers the background music at once while any other sound of the scene plays, and brings it
// back to its normal level once 1.5 s after a quiet frame it is still quiet.
class CheckAndReduce final : public engine::Behaviour {
public:
  CheckAndReduce();

  // The music object's audio source, taken when the behaviour is created; empty without one.
  engine::Handle<engine::AudioSource> mainBGM;

  // True when an audio source other than the music is playing. Sources are told apart by their
  // clip: one that plays the music's own clip is not another sound.
  [[nodiscard]] bool checkingAllSounds();

protected:
  void onCreate() override;
  void onUpdate() override;

private:
  void RecheckSounds();

  std::vector<engine::AudioSource*> sources_;  // reused every frame
};

}  // namespace shell
