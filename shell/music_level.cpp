/*
 * Remembers the volume a music object starts with, and finds the music's audio source by tag for
 * the code that starts or changes the music.
 */
#include "shell/music_level.hpp"

#include <fmt/format.h>

#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "shell/shell_names.hpp"

namespace shell {

void MusicLevel::onCreate() {
  if (const engine::AudioSource* music = gameObject().getBehaviour<engine::AudioSource>()) {
    // Read once, at creation: later changes to the source's volume do not reach the remembered
    // level.
    normalVolume_ = music->volume();
  } else {
    engine::debugLog(fmt::format("music level on {}: no audio source; the music's level stays at full",
                                 gameObject().name()));
  }
}

engine::AudioSource* findMusicSource(const engine::World& world, std::string_view forWhat) {
  engine::GameObject* music = world.findWithTag(names::MusicTag);
  if (!music) {
    engine::debugLog(fmt::format("{}: the scene has no music object", forWhat));
    return nullptr;
  }
  // May be null, which is logged and then returned as it is, so callers have to test the result.
  auto* source = music->getBehaviour<engine::AudioSource>();
  if (!source) engine::debugLog(fmt::format("{}: the music object has no audio source", forWhat));
  return source;
}

}  // namespace shell
