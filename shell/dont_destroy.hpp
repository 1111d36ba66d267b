#pragma once

#include <vector>

#include "engine/behaviour.hpp"
#include "engine/handle.hpp"
#include "engine/ui.hpp"

namespace shell {

// The back-key guard: one for the whole run, kept across every scene load. The back key never
// leaves a scene; it opens the quit confirmation over it, freezes game time and stops the video.
// A guard that a later scene brings along finds the first one in place and removes its own object.
class DontDestroy final : public engine::Behaviour {
public:
  // The guard of the run; empty until the first guard is created.
  static inline engine::Handle<DontDestroy> instance;

protected:
  void onCreate() override;
  void onUpdate() override;

private:
  void openConfirmation();
  [[nodiscard]] const engine::Canvas* sceneCanvas();

  std::vector<engine::Canvas*> canvases_;  // the last lookup's, kept for its room
};

}  // namespace shell
