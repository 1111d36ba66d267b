#include "bench/bench_scenes.hpp"

#include "bench/busy_scene.hpp"
#include "bench/store_traffic.hpp"

namespace bench {

std::vector<BenchScene> benchScenes() {
  return {
      {"synthetic busy scene", syntheticBuildList, kBusySceneIndex, seedPlayedStore, driveBusyScene,
       kBusyScenePeriodFrames},
      {"synthetic menu scene", syntheticBuildList, kMenuSceneIndex, seedPlayedStore, driveMenuScene,
       kMenuScenePeriodFrames},
  };
}

PlayScript playScript() {
  PlayScript script;
  script.buildList = syntheticBuildList;
  script.seed = seedPlayedStore;
  script.drive = [](engine::World& world, int buildIndex) {
    return buildIndex == kBusySceneIndex ? driveBusyScene(world) : driveMenuScene(world);
  };
  // A child's session: the menu, an episode with the cubby open, back and forth.
  for (int visit = 0; visit < 3; ++visit) {
    script.steps.push_back({kMenuSceneIndex, 5.0});
    script.steps.push_back({kBusySceneIndex, 60.0});
  }
  return script;
}

ScenePlay::ScenePlay(const BenchScene& scene, engine::ProgressStore& store)
    : scene_(scene), world_(engine::WorldServices{&store}) {
  scene.seed(store);
  world_.setBuildList(scene.buildList());
  world_.loadScene(scene.buildIndex);
  driver_ = scene.drive(world_);
}

void ScenePlay::step() {
  driver_->beforeFrame(world_, frame_);
  world_.step(kFrameSeconds);
  ++frame_;
}

void ScenePlay::play(std::uint64_t frames) {
  for (std::uint64_t i = 0; i < frames; ++i) step();
}

void ScenePlay::warmUp() { play(kFramesPerSecond + 2 * scene_.periodFrames); }

std::size_t updatedBehaviours(const engine::World& world) {
  std::size_t count = 0;
  for (const auto& object : world.objects()) {
    for (const auto& behaviour : object->behaviours()) {
      count += behaviour->isActiveAndEnabled() && behaviour->updatesEachFrame() ? 1 : 0;
    }
  }
  return count;
}

}  // namespace bench
