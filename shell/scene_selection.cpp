/*
 * Turns button presses into background scene loads. Picking a character takes two calls in order:
 * SelectedChar keeps the number, then LevelSelect uses it to start the animations, writes the
 * choice to the store and arms the timed call that ends in LoadingScene. The other buttons start
 * their routine at once, and the routes meet in LoadYourAsyncScene, differing in the build index
 * they hand it.
 */
#include "shell/scene_selection.hpp"

#include <string>

#include "engine/progress_store.hpp"
#include "engine/world.hpp"
#include "model/character_states.hpp"
#include "model/characters.hpp"
#include "model/store_keys.hpp"
#include "shell/music_level.hpp"
#include "shell/scene_list.hpp"

namespace shell {
namespace {

constexpr std::string_view kLoadingScene = "LoadingScene";
// The selection animation and the trail play out before the next scene loads.
constexpr float kLoadDelaySeconds = 1.5f;
constexpr float kMenuSelectLoadingScale = 2.5f;

}  // namespace

// The timed call is looked up by name, so this name must stay the one LevelSelect passes to
// invoke.
SceneSelection::SceneSelection() { registerCall(std::string(kLoadingScene), [this] { LoadingScene(); }); }

void SceneSelection::SelectedChar(int cname) { CharNo = cname; }

void SceneSelection::LevelSelect(int level) {
  LNumber = level;
  // A new character starts without the last one's vehicle or prop, in the cubby too.
  store().setString(model::keys::VORPNAME, model::values::NONE);
  store().setString(model::keys::CHARRESET, model::values::YES);

  // A CharNo that matches no character skips the animations and leaves SelectedCharacter as it
  // was, but the load below is still armed.
  if (const auto character = model::characterFromSelectionNumber(CharNo)) {
    if (engine::Animator* selection = Ani.require("character selection: Ani")) {
      selection->play(model::selectedState(*character));
    }
    if (engine::Animator* trail = Tweek.require("character selection: Tweek")) {
      trail->play(model::trailState(*character));
    }
    store().setString(model::keys::SelectedCharacter, model::characterCode(*character));
  }

  // Set already here, because LoadYourAsyncScene sets it only after the delay and the idle prompt
  // could speak over the animation.
  store().setString(model::keys::SomeThingHappend, model::values::YES);
  invoke(kLoadingScene, kLoadDelaySeconds);
}

// LNumber is read when the call fires, so another LevelSelect during the delay changes the scene
// that gets loaded.
void SceneSelection::LoadingScene() { startRoutine(LoadYourAsyncScene(LNumber)); }

void SceneSelection::CharaterSelect() {
  enlargeLoadingInMenuSelect();
  startRoutine(MainLoadYourAsyncScene());
}

void SceneSelection::Home() {
  enlargeLoadingInMenuSelect();
  startRoutine(HomeLoadYourAsyncScene());
}

void SceneSelection::ThemeSong() {
  startRoutine(ThemeSongYourAsyncScene());
  // The intro video starts the music again when it ends or is skipped.
  if (engine::AudioSource* music = findMusicSource(world(), "theme song")) music->stop();
}

engine::Routine SceneSelection::LoadYourAsyncScene(int level) {
  // Keeps the next scene's idle prompt quiet while it loads.
  store().setString(model::keys::SomeThingHappend, model::values::YES);
  const auto load = world().loadSceneAsync(level);
  while (!load->isDone()) co_await engine::nextFrame();
}

engine::Routine SceneSelection::MainLoadYourAsyncScene() {
  return LoadYourAsyncScene(buildIndexOf(GameScene::CharacterSelection));
}

engine::Routine SceneSelection::HomeLoadYourAsyncScene() { return LoadYourAsyncScene(buildIndexOf(GameScene::Home)); }

engine::Routine SceneSelection::ThemeSongYourAsyncScene() {
  return LoadYourAsyncScene(buildIndexOf(GameScene::IntroVideo));
}

void SceneSelection::enlargeLoadingInMenuSelect() {
  if (world().activeSceneName() != kMenuSelectScene) return;
  if (engine::GameObject* loading = loadingScene.require("scene loading: loadingScene")) {
    loading->transform().setLocalScale({kMenuSelectLoadingScale, kMenuSelectLoadingScale, kMenuSelectLoadingScale});
  }
}

}  // namespace shell
