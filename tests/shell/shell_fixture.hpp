#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/audio.hpp"
#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"
#include "shell/change_clips.hpp"
#include "shell/dont_destroy.hpp"
#include "shell/scene_list.hpp"
#include "shell/shell_names.hpp"
#include "tests/support/scene_fixture.hpp"

namespace shell::testing {

// An episode scene beyond the list, as a LevelSelect or CategorySelect button would name it.
inline constexpr int kEpisodeScene = 7;

template <class T>
engine::Handle<T> handleOf(const T& behaviour) {
  return engine::Handle<T>(behaviour.handle().id());
}

// Runs one action inside the next frame's update pass, where the child's buttons and the
// scenes' handlers act; kept across loads so that it outlives the scene the action replaces.
class FrameAction final : public engine::Behaviour {
public:
  std::function<void()> pending;

protected:
  void onUpdate() override {
    if (!pending) return;
    auto action = std::exchange(pending, nullptr);
    action();
  }
};

// A scene that creates one object under the scene's own name, so that a test sees which scene is
// up by what exists.
inline engine::SceneBuilder markerScene(std::string objectName) {
  return [objectName](engine::World& world) { world.createObject(objectName); };
}

class ShellFixture : public support::SceneFixture {
protected:
  ShellFixture() {
    // The class-wide values live for the run; every test starts a run of its own.
    ChangeClips::clipNumber = 0;
    DontDestroy::instance.reset();
    engine::GameObject& runner = make("FrameActions");
    world.keepAcrossLoads(runner);
    frameAction_ = &runner.addBehaviour<FrameAction>();
  }

  // Marker scenes for every entry of the list and the episode scene; a test replaces the
  // builders it needs before handing them over.
  static ShellSceneBuilders markerBuilders() {
    return {markerScene("EntryScene"), markerScene("FirstLaunchScene"), markerScene("IntroVideoScene"),
            markerScene("CharacterSelectionScene"), markerScene("HomeScene")};
  }
  void useSceneList(ShellSceneBuilders builders = markerBuilders()) {
    world.setBuildList(makeBuildList(std::move(builders), {{kEpisodeScene, "Episode", markerScene("EpisodeScene")}}));
  }

  // Runs `action` as part of the next frame, then finishes that frame.
  void during(std::function<void()> action) {
    frameAction_->pending = std::move(action);
    step();
  }

  // The music object, kept across loads as the scenes keep it, with the author's level.
  engine::AudioSource& makeMusic(const engine::AudioClipRef& clip, float volume = 1.0f) {
    engine::GameObject& object = make("Music");
    object.setTag(std::string(names::MusicTag));
    world.keepAcrossLoads(object);
    auto& source = object.addBehaviour<engine::AudioSource>();
    source.setClip(clip);
    source.setLoop(true);
    source.setVolume(volume);
    return source;
  }

  // Taps the user-interface element on `object` (it carries an image) as the child does.
  void clickOn(const engine::GameObject& object) {
    const engine::Image* image = object.getBehaviour<engine::Image>();
    ASSERT_NE(image, nullptr) << object.name() << " has no image to tap";
    const engine::Rect rect = image->screenRect();
    const engine::Vec2 centre{rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
    pressAt(centre);
    releaseAt(centre);
  }

  [[nodiscard]] bool exists(std::string_view name) const { return world.find(name) != nullptr; }

private:
  FrameAction* frameAction_ = nullptr;
};

}  // namespace shell::testing
