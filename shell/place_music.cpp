/*
 * Switches the music's loop as places come and go, ranking them by a counter shared by all places
 * in the run.
 */
#include "shell/place_music.hpp"

#include <cassert>

#include "engine/world.hpp"
#include "shell/music_level.hpp"

namespace shell {

void PlaceMusic::onEnable() {
  assert(loop && "a place's music is given its loop by the scene");
  shownAt_ = ++shownCount_;
  playLoop(loop);
}

void PlaceMusic::onDisable() {
  shownAt_ = 0;
  world().findBehaviours(places_);
  const PlaceMusic* latest = nullptr;
  for (const PlaceMusic* place : places_) {
    // With places shown as 1, 2 and 3, hiding 3 brings back the loop of 2; hiding 1 instead picks
    // 3, whose loop is normally already set, so playLoop changes nothing.
    if (place != this && place->shownAt_ != 0 && (!latest || place->shownAt_ > latest->shownAt_)) latest = place;
  }
  if (latest) playLoop(latest->loop);
}

void PlaceMusic::playLoop(const engine::AudioClipRef& clip) {
  engine::AudioSource* music = findMusicSource(world(), "place music");
  if (!music || !clip || music->clip() == clip) return;
  const bool playing = music->isPlaying();
  music->setClip(clip);
  if (playing) music->play();
}

}  // namespace shell
