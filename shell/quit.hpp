#pragma once

#include <vector>

#include "engine/audio.hpp"
#include "engine/behaviour.hpp"
#include "engine/handle.hpp"

namespace shell {

// On the quit confirmation. Yes plays the confirmation's goodbye line and closes the game once
// it has finished; No takes the confirmation away, lets game time run again and starts the video
// again from its beginning.
class quit final : public engine::Behaviour {
public:
  std::vector<engine::Handle<engine::AudioSource>> allAudioSources;  // found by the last StopAllAudio
  bool isStarted = false;  // Yes was pressed: the game closes when the goodbye line has finished

  // ---- Bound to the confirmation's buttons ----
  void Exitgame();
  void NoButton();
  void StopAllAudio();

protected:
  void onUpdate() override;

private:
  std::vector<engine::AudioSource*> found_;
};

}  // namespace shell
