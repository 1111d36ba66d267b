#pragma once

#include <vector>

#include "engine/behaviour.hpp"
#include "engine/handle.hpp"
#include "engine/ui.hpp"

namespace shell {

// A soft ring where a tap found nothing to answer it, in every scene: the child sees that the
// game heard the tap, and that nothing is there. It lives for the run on an interface of its own
// above every other, and reads the input pass's empty presses each frame, so a ring shows in the
// very frame of the tap. The rings run on real time: they answer under the quit confirmation too.
class TouchMarks final : public engine::Behaviour {
public:
  // The rings, hidden until used; the oldest is taken again when every ring is showing.
  std::vector<engine::Handle<engine::Image>> rings;
  float seconds = 0.45f;      // how long a ring grows and fades
  float startScale = 0.35f;   // its size at the tap, as a share of its image
  float endScale = 1.0f;      // and when it has faded
  float startAlpha = 0.85f;

protected:
  void onCreate() override;
  void onUpdate() override;

private:
  void show(engine::Vec2 screen);
  void fade();

  std::vector<double> startedAt_;  // one per ring; negative while the ring is hidden
  std::size_t next_ = 0;
};

}  // namespace shell
