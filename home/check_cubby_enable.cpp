#include "home/check_cubby_enable.hpp"

#include "engine/audio.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "home/scene_names.hpp"

namespace home {

void CheckCubbyEnable::onUpdate() {
  auto* sound = gameObject().getBehaviour<engine::AudioSource>();
  if (!sound) {
    if (!reportedNoSource_) engine::debugLog("CheckCubbyEnable: its object has no audio source to silence");
    reportedNoSource_ = true;
    return;
  }
  // The cheap test first: the canvas lookup walks the scene.
  if (sound->isPlaying() && world().find(names::MainCanvas)) sound->stop();
}

}  // namespace home
