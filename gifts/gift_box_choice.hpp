#pragma once

#include <array>
#include <cstddef>

#include "engine/audio.hpp"
#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/ui.hpp"
#include "gifts/gifts_on_click_animation.hpp"

namespace gifts {

// One choice per grant: the boxes rustle in, and the first box the child taps answers at once (its
// sound, a squash, a glow and a sparkle as it opens) and hands the tap to its box's opening; from then on neither box takes a tap, and the box
// not chosen dims, until the overlay is shown again for the next grant. A box's own tap routine
// would record a second gift if both boxes were tapped within its two seconds.
class GiftBoxChoice final : public engine::Behaviour {
public:
  static constexpr std::size_t kBoxCount = 2;

  // [0] the first box, [1] the second, as in the gift picking.
  std::array<engine::Handle<GiftsOnClickAnimation>, kBoxCount> boxes;
  // The glow behind each box, shown behind the chosen one.
  std::array<engine::Handle<engine::GameObject>, kBoxCount> glows;
  // On the overlay's own audio source, each left empty plays nothing: the boxes rustle as they
  // arrive, and the chosen one sparkles as it opens on its gift.
  engine::AudioClipRef arrivingSound;
  engine::AudioClipRef openedSound;

  // Bound to the tap on box `box`.
  void choose(std::size_t box);
  [[nodiscard]] bool chosen() const { return chosen_; }

protected:
  void onEnable() override;

private:
  void setBoxesTappable(bool tappable);
  void squash(engine::GameObject& box);
  void dim(std::size_t box, bool dimmed);
  void playOwn(const engine::AudioClipRef& clip);

  bool chosen_ = false;
};

}  // namespace gifts
