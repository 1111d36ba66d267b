#include "shell/wait_and_play.hpp"

#include <fmt/format.h>

#include "engine/audio.hpp"
#include "engine/game_object.hpp"
#include "engine/game_time.hpp"
#include "engine/log.hpp"
#include "engine/progress_store.hpp"
#include "model/progress.hpp"
#include "model/store_keys.hpp"

namespace shell {

void WaitAndPlay::onCreate() {
  elapsedTime = 0.0f;
  if (!gameObject().getBehaviour<engine::AudioSource>()) {
    engine::debugLog(fmt::format("idle prompt on {}: no audio source; the prompt stays silent", gameObject().name()));
  }
}

void WaitAndPlay::onUpdate() {
  elapsedTime += time().deltaTime;
  if (time().timeSinceLevelLoad == 0.0) {
    // A new scene: nothing has happened in it yet. The prompt waits for a later frame, so that
    // behaviours that mark activity every frame have had their frame to say so, whatever order
    // the scene created them in.
    elapsedTime = 0.0f;
    store().setString(model::keys::SomeThingHappend, model::values::NO);
    return;
  }
  if (elapsedTime < waitingTime || model::isYes(store(), model::keys::SomeThingHappend)) return;
  engine::AudioSource* prompt = gameObject().getBehaviour<engine::AudioSource>();
  if (!prompt || prompt->isPlaying()) return;
  prompt->play();
  elapsedTime = 0.0f;
}

}  // namespace shell
