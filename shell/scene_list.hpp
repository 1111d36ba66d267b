#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/world.hpp"

// The game's scene list: where the scenes of the start of a run and of the navigation buttons sit
// in the build list, and under which names. Episode scenes take whatever indices the scenes give
// their buttons; they only must not clash with these.
namespace shell {

enum class GameScene : std::uint8_t { Entry, FirstLaunch, IntroVideo, CharacterSelection, Home };

struct SceneListEntry {
  GameScene scene;
  int buildIndex;
  std::string_view name;
};

// The first-launch scene is reached by its name, "MainScene"; the others by index. The
// character-selection scene is the one named "menuselect", where the navigation buttons enlarge
// the loading object.
inline constexpr std::array<SceneListEntry, 5> kSceneList{{
    {GameScene::Entry, 0, "Entry"},
    {GameScene::FirstLaunch, 1, "MainScene"},
    {GameScene::IntroVideo, 2, "IntroVideo"},
    {GameScene::CharacterSelection, 3, "menuselect"},
    {GameScene::Home, 4, "Home"},
}};

// Rows are looked up by the enumerator's value.
static_assert([] {
  for (std::size_t i = 0; i < kSceneList.size(); ++i) {
    if (static_cast<std::size_t>(kSceneList[i].scene) != i) return false;
  }
  return true;
}());

[[nodiscard]] constexpr const SceneListEntry& sceneListEntry(GameScene scene) {
  const auto row = static_cast<std::size_t>(scene);
  assert(row < kSceneList.size() && "GameScene holds a value outside the enumeration");
  return kSceneList[row];
}
[[nodiscard]] constexpr int buildIndexOf(GameScene scene) { return sceneListEntry(scene).buildIndex; }
[[nodiscard]] constexpr std::string_view sceneNameOf(GameScene scene) { return sceneListEntry(scene).name; }

// The scene in which `CharaterSelect` and `Home` enlarge the loading object.
inline constexpr std::string_view kMenuSelectScene = "menuselect";
static_assert(sceneNameOf(GameScene::CharacterSelection) == kMenuSelectScene);

// The builders of the five scenes above.
struct ShellSceneBuilders {
  engine::SceneBuilder entry;
  engine::SceneBuilder firstLaunch;
  engine::SceneBuilder introVideo;
  engine::SceneBuilder characterSelection;
  engine::SceneBuilder home;
};

// The world's build list: the five scenes of the list with their builders, then `others` (the
// episode scenes) as given. An entry of `others` that reuses an index or a name of the list is a
// mistake in the scene setup.
[[nodiscard]] std::vector<engine::SceneEntry> makeBuildList(ShellSceneBuilders builders,
                                                            std::vector<engine::SceneEntry> others = {});

}  // namespace shell
