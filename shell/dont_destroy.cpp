#include "shell/dont_destroy.hpp"

#include <algorithm>

#include "engine/game_object.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/ui.hpp"
#include "engine/video.hpp"
#include "engine/world.hpp"
#include "shell/shell_names.hpp"

namespace shell {

void DontDestroy::onCreate() {
  if (!instance) {
    instance = engine::Handle<DontDestroy>(handle().id());
    world().keepAcrossLoads(gameObject());
  } else if (instance.get() != this) {
    world().destroy(gameObject());
  }
}

void DontDestroy::onUpdate() {
  // A confirmation already up carries the tag, so a second press stacks no second one.
  if (!world().input().backKeyDown() || world().findWithTag(names::AlertTag)) return;
  openConfirmation();
}

// The scene's own first canvas: those kept for the whole run (the cubby, the touch marks) belong
// to no scene, and a confirmation hung under one would outlive the scene it answers.
const engine::Canvas* DontDestroy::sceneCanvas() {
  world().findBehaviours(canvases_);
  const auto found = std::find_if(canvases_.begin(), canvases_.end(),
                                  [](const engine::Canvas* canvas) { return !canvas->gameObject().keptAcrossLoads(); });
  return found == canvases_.end() ? nullptr : *found;
}

void DontDestroy::openConfirmation() {
  const engine::Canvas* canvas = sceneCanvas();
  if (!canvas) {
    engine::debugLog("back key: the scene has no canvas to show the quit confirmation on");
    return;
  }
  // Without the confirmation the child could never unfreeze the game, so time runs on.
  if (!world().instantiate(names::ConfirmScreen, &canvas->gameObject())) return;
  world().setTimeScale(0.0f);
  if (engine::VideoPlayer* video = world().findBehaviour<engine::VideoPlayer>()) video->stop();
}

}  // namespace shell
