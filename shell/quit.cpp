/*
 * Carries out the answers of the quit confirmation: Yes only sets a flag, and the update closes
 * the game once the goodbye sound is over.
 */
#include "shell/quit.hpp"

#include "engine/device.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/video.hpp"
#include "engine/world.hpp"

namespace shell {

void quit::Exitgame() {
  if (engine::AudioSource* goodbye = gameObject().getBehaviour<engine::AudioSource>()) {
    goodbye->play();
  } else {
    engine::debugLog("quit: the confirmation has no audio source; the game closes without a goodbye");
  }
  isStarted = true;
}

void quit::onUpdate() {
  if (!isStarted) return;
  // Checked on real frames: game time is frozen while the confirmation is up.
  const engine::AudioSource* goodbye = gameObject().getBehaviour<engine::AudioSource>();
  // Without an audio source there is nothing to wait for, and the game closes at the first update
  // after Yes.
  if (goodbye && goodbye->isPlaying()) return;
  // Cleared first, so that closing is asked for once per Yes, not again on later frames.
  isStarted = false;
  world().device().closeGame();
}

void quit::NoButton() {
  world().destroy(gameObject());
  world().setTimeScale(1.0f);
  if (engine::VideoPlayer* video = world().findBehaviour<engine::VideoPlayer>()) video->play();
}

void quit::StopAllAudio() {
  world().findBehaviours(found_);
  // The handles describe the latest call only; those of an earlier call are dropped.
  allAudioSources.clear();
  for (engine::AudioSource* source : found_) {
    allAudioSources.emplace_back(source->handle().id());
    source->stop();
  }
}

}  // namespace shell
