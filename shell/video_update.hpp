#pragma once

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/ui.hpp"

namespace shell {

// The first-launch scene's controller. After 5 s it goes on to the intro video if the first
// launch was accepted in an earlier run; otherwise it shows the terms, whose accept button
// becomes usable once they have been scrolled to their end. The parents' gate records the first
// launch through `LoadNextScene`.
class VideoUpdate final : public engine::Behaviour {
public:
  VideoUpdate();

  engine::Handle<engine::GameObject> TermsAndConditions;  // the terms panel, inactive at first
  engine::Handle<engine::ScrollBar> vertical;             // 1 at the top of the terms, 0 at their end
  engine::Handle<engine::Button> acceptBtn;               // not interactable until the end is reached

  // Reached by its timed call 5 s after the controller was created.
  void StartGGLogo();
  // Records the first launch and goes on to the intro video.
  void LoadNextScene();

protected:
  void onCreate() override;
  void onUpdate() override;
};

}  // namespace shell
