/*
 * Shows the blast at the stored position, then lets a routine hide it after disAppearTime, store
 * the item as done and raise the finished event. The routine starts even without a blast object,
 * so the item still gets done.
 */
#include "episodes/blast_effect.hpp"

#include "engine/progress_store.hpp"
#include "model/store_keys.hpp"

namespace episodes {

void BlastEffect::EffectAppear(std::string_view WhichItemIsFinished) {
  // Read now, not at the tap: the blast bursts at the item tapped last.
  const engine::Vec3 at{store().getFloat(model::keys::BLAST_X), store().getFloat(model::keys::BLAST_Y), 0.0f};
  if (engine::GameObject* shown = blast.require("BlastEffect: blast")) {
    shown->transform().setPosition(at);
    shown->setActive(true);
    engine::playClip(shown->getBehaviour<engine::AudioSource>(), blastSound);
  }
  startRoutine(WaitAndDisAppear(std::string(WhichItemIsFinished)));
}

engine::Routine BlastEffect::WaitAndDisAppear(std::string WhichItemIsFinished) {
  co_await engine::waitSeconds(disAppearTime);
  if (engine::GameObject* shown = blast.get()) shown->setActive(false);
  // Must come before the event: the gift check hung on it counts the stored done keys.
  store().setString(WhichItemIsFinished, model::values::DONE);
  OnAnimationFinished.raise();
}

}  // namespace episodes
