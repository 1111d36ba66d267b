#pragma once

#include "engine/audio.hpp"
#include "engine/behaviour.hpp"
#include "engine/math.hpp"

namespace episodes {

// Every press on an item answers at once with the item's own sound and a little squash, also
// while the item waits for another's reward to finish: the child sees and hears that the tap
// was heard, whatever the turn's rules make of it.
class ItemPress final : public engine::Behaviour {
public:
  // Played on the item's audio source at every press; empty plays nothing.
  engine::AudioClipRef tapSound;

protected:
  void onStart() override;
  void onPress() override;

private:
  engine::Vec3 resting_{1.0f, 1.0f, 1.0f};
};

}  // namespace episodes
