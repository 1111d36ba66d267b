#pragma once

#include <string>
#include <string_view>

#include "engine/audio.hpp"
#include "engine/behaviour.hpp"
#include "engine/event.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/routine.hpp"

namespace episodes {

// The blast that closes an item's turn: it bursts where the last tapped item stands, and when it
// has faded the item counts as done. The scene hangs the episode's gift check on its finished event.
class BlastEffect final : public engine::Behaviour {
public:
  float disAppearTime = 0.0f;
  engine::Handle<engine::GameObject> blast;
  // Bursts with the blast, on the blast object's audio source; empty plays nothing.
  engine::AudioClipRef blastSound;
  // Raised once per finished blast, after the item is stored as done.
  engine::Event<> OnAnimationFinished;

  // `WhichItemIsFinished` is the item-done key of the item whose turn this blast closes.
  void EffectAppear(std::string_view WhichItemIsFinished);

private:
  engine::Routine WaitAndDisAppear(std::string WhichItemIsFinished);
};

}  // namespace episodes
