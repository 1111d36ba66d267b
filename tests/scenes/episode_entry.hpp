#pragma once

#include "engine/progress_store.hpp"
#include "engine/world.hpp"
#include "model/episodes.hpp"
#include "model/store_keys.hpp"
#include "scenes/build_list.hpp"

namespace support {

// The way the game reaches an episode: the entry scene leaves the gift receiver, the music and the
// back-key guard behind and hands over to the first-launch scene; then the episode loads by its
// category number, as the home page loads it.
inline void enterEpisodeFromEntryScene(engine::World& world, engine::ProgressStore& store,
                                       const model::EpisodeInfo& episode) {
  constexpr float kFrameSeconds = 1.0f / 60.0f;
  constexpr int kEntryFrames = 36;  // 0.6 s: the entry scene has handed over by then
  store.setString(model::keys::SelectedCharacter, "Kiv");
  store.setString(model::keys::ChosenEpisode, episode.code);
  world.setBuildList(scenes::gameBuildList());
  world.loadScene(0);
  for (int frame = 0; frame < kEntryFrames; ++frame) world.step(kFrameSeconds);
  world.loadScene(episode.categoryNumber);
  world.step(kFrameSeconds);
}

}  // namespace support
