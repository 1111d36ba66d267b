/*
 * Plays one bench scene frame by frame, giving the driver its turn before each world step, and
 * works out how many frames to warm up and to count.
 */
#include "bench/bench_scenes.hpp"

namespace bench {

ScenePlay::ScenePlay(const BenchScene& scene, engine::ProgressStore& store)
    : scene_(scene), world_(engine::WorldServices{&store}) {
  // The store is seeded before the scene is entered, and the driver comes last because it needs
  // the scene's objects in place.
  scene.seed(store);
  world_.setBuildList(scene.buildList());
  scene.enter(world_);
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

void ScenePlay::warmUp() {
  // A period of 60 gives 60 + 2 * 60 = 180 frames.
  play(scene_.warmUpFrames != 0 ? scene_.warmUpFrames : kFramesPerSecond + 2 * scene_.periodFrames);
}

std::uint64_t ScenePlay::countedFrames() const {
  return scene_.countedFrames != 0 ? scene_.countedFrames : 2 * scene_.periodFrames;
}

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
