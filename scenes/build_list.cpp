/*
 * Assembles the list of scenes a world can load. Each episode becomes an entry of index, code and
 * a closure that builds it; shell::makeBuildList combines these with the five other scene
 * builders.
 */
#include "scenes/build_list.hpp"

#include <string>

#include "model/episodes.hpp"
#include "scenes/episode_scene.hpp"
#include "scenes/hub_scenes.hpp"
#include "shell/scene_list.hpp"

namespace scenes {

std::vector<engine::SceneEntry> gameBuildList() {
  std::vector<engine::SceneEntry> episodes;
  for (const model::EpisodeInfo& info : model::kEpisodes) {
    // Captured by value below, since the closure outlives this loop.
    const model::Episode episode = info.episode;
    episodes.push_back({info.categoryNumber, std::string(info.code),
                        [episode](engine::World& world) { buildEpisodeScene(world, episode); }});
  }
  return shell::makeBuildList(shell::ShellSceneBuilders{buildEntryScene, buildFirstLaunchScene, buildIntroVideoScene,
                                                        buildCharacterSelectionScene, buildHomeScene},
                              std::move(episodes));
}

}  // namespace scenes
