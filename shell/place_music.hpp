#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio.hpp"
#include "engine/behaviour.hpp"

namespace shell {

// Gives the music object (tagged "BGM") the loop of the place this object stands for: a scene,
// or an overlay shown over one (the gift boxes, the cubby). When the place is shown the music
// takes its loop; when it goes, the music goes back to the loop of the place shown most
// recently that is still there. Music that was playing goes on with the new loop; music that
// was stopped (the theme-song button stops it) only gets the loop, for whoever starts it next.
class PlaceMusic final : public engine::Behaviour {
public:
  engine::AudioClipRef loop;

protected:
  void onEnable() override;
  void onDisable() override;

private:
  void playLoop(const engine::AudioClipRef& clip);

  // Counts the places shown in the run, so that the latest one still there can be told.
  static inline std::uint64_t shownCount_ = 0;
  std::uint64_t shownAt_ = 0;  // 0 while the place is not shown
  std::vector<PlaceMusic*> places_;
};

}  // namespace shell
