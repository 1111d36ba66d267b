#pragma once

#include "engine/behaviour.hpp"

namespace shell {

// The rotating voice-clip player. Its fields and the rest of its operations are filled in with
// the music and clips behaviours; the two operations below are what the episodes, the gift
// receiver and the cubby call.
class ChangeClips final : public engine::Behaviour {
public:
  // One pick of the next clip, without playing it.
  void changeAgain();
  // One pick, then the audio source plays it.
  void playTheClip();
};

}  // namespace shell
