#pragma once

#include "engine/audio.hpp"
#include "engine/behaviour.hpp"
#include "engine/handle.hpp"
#include "engine/math.hpp"
#include "engine/ui.hpp"

namespace shell {

// Every press on something that answers is answered at once, in the frame of the touch, the same
// way in every scene: a button swells a little and darkens under the finger until it is let go
// (its click, and what it does, come with the release), and a soft tick sounds for whatever has
// no sound of its own. A world object that sounds in its press and a button with an audio source
// (it plays at the click) do not tick: no press is heard twice. The button swells rather
// than shrinks so that a finger near its edge is still over it when it lets go. Lives for the run
// beside the touch marks.
class PressAnswer final : public engine::Behaviour {
public:
  engine::Handle<engine::AudioSource> tick;
  float swell = 1.08f;                              // a held button's scale, as a share of its own
  engine::Color pressedTint{0.85f, 0.85f, 0.85f, 1.0f};  // times its colour

protected:
  void onUpdate() override;

private:
  void letGo();

  engine::Handle<engine::Button> held_;
  engine::Vec3 heldScale_;
  engine::Color heldColor_;
};

}  // namespace shell
