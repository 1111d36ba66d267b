/*
 * Polls the audio sources every frame, holding the music low while another clip sounds and asking
 * for a delayed recheck when none does. MusicLevel, on the music's object, supplies the volume to
 * return to.
 */
#include "shell/check_and_reduce.hpp"

#include <string>

#include "engine/game_object.hpp"
#include "engine/world.hpp"
#include "shell/music_level.hpp"

namespace shell {
namespace {

constexpr float kDuckedVolume = 0.05f;
constexpr float kRecheckDelaySeconds = 1.5f;
constexpr std::string_view kRecheckSounds = "RecheckSounds";

}  // namespace

// The name given to invoke must match one registered here, or the recheck has nothing to run.
CheckAndReduce::CheckAndReduce() { registerCall(std::string(kRecheckSounds), [this] { RecheckSounds(); }); }

void CheckAndReduce::onCreate() {
  engine::AudioSource* music = findMusicSource(world(), "music ducking");
  if (!music) return;
  mainBGM = engine::Handle<engine::AudioSource>(music->handle().id());
  // The first ducker to meet the music object records its level before anything lowers it.
  if (!music->gameObject().getBehaviour<MusicLevel>()) music->gameObject().addBehaviour<MusicLevel>();
}

void CheckAndReduce::onUpdate() {
  engine::AudioSource* music = mainBGM.get();
  if (!music) return;
  if (checkingAllSounds()) {
    music->setVolume(kDuckedVolume);
  } else {
    // The volume is not raised here, since a sound may begin during the 1.5 s; RecheckSounds tests
    // for quiet again first.
    invoke(kRecheckSounds, kRecheckDelaySeconds);
  }
}

bool CheckAndReduce::checkingAllSounds() {
  const engine::AudioSource* music = mainBGM.get();
  if (!music) return false;
  world().findBehaviours(sources_);
  for (const engine::AudioSource* source : sources_) {
    if (source->isPlaying() && source->clip() != music->clip()) return true;
  }
  return false;
}

void CheckAndReduce::RecheckSounds() {
  engine::AudioSource* music = mainBGM.get();
  if (!music || checkingAllSounds()) return;
  const MusicLevel* level = music->gameObject().getBehaviour<MusicLevel>();
  // Without a MusicLevel the music returns to full volume, 1.0.
  music->setVolume(level ? level->normalVolume() : 1.0f);
}

}  // namespace shell
