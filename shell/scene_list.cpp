/*
 * Joins the fixed scene rows with their builders and appends the episode scenes behind them.
 */
#include "shell/scene_list.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace shell {
namespace {

// Called only inside an assert, which disappears when NDEBUG is defined; the attribute keeps such
// builds free of an unused-function warning.
[[maybe_unused]] bool clashesWithList(const engine::SceneEntry& entry) {
  return std::any_of(kSceneList.begin(), kSceneList.end(), [&entry](const SceneListEntry& listed) {
    return listed.buildIndex == entry.buildIndex || listed.name == entry.name;
  });
}

}  // namespace

std::vector<engine::SceneEntry> makeBuildList(ShellSceneBuilders builders, std::vector<engine::SceneEntry> others) {
  // The order must follow the rows of kSceneList, since builders are matched by position: row 3,
  // "menuselect", takes characterSelection. A swapped pair would compile and build the wrong
  // scene.
  std::array<engine::SceneBuilder*, kSceneList.size()> byScene{&builders.entry, &builders.firstLaunch,
                                                               &builders.introVideo, &builders.characterSelection,
                                                               &builders.home};
  std::vector<engine::SceneEntry> list;
  list.reserve(kSceneList.size() + others.size());
  for (std::size_t row = 0; row < kSceneList.size(); ++row) {
    list.push_back({kSceneList[row].buildIndex, std::string(kSceneList[row].name), std::move(*byScene[row])});
  }
  for (engine::SceneEntry& entry : others) {
    assert(!clashesWithList(entry) && "an episode scene reuses a build index or a name of the scene list");
    list.push_back(std::move(entry));
  }
  return list;
}

}  // namespace shell
