#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/progress_store.hpp"
#include "engine/world.hpp"

namespace bench {

// Feeds a scene the child's input, frame by frame, so that it stays as busy as play keeps it.
class SceneDriver {
public:
  virtual ~SceneDriver() = default;
  // Called before each frame with the number of frames run since the load (0 before the first).
  virtual void beforeFrame(engine::World& world, std::uint64_t frame) = 0;
};

// A scene as the benchmarks play it. A scene is a builder in a build list, exactly as the game
// registers its own (engine/world.hpp); the benchmark loads it by build index, with the store as
// earlier scenes would have left it, and drives it with a driver made once the scene is built.
//
// The game's scenes join this list as they land: give each one its build list entry, a seed and a
// driver that taps and drags what a child would (the heaviest goes first: budget 1 plays it).
struct BenchScene {
  std::string name;
  std::function<std::vector<engine::SceneEntry>()> buildList;
  int buildIndex = 0;
  std::function<void(engine::ProgressStore&)> seed;
  std::function<std::unique_ptr<SceneDriver>(engine::World&)> drive;
  // The driver's input repeats after this many frames, and so does the scene.
  std::uint64_t periodFrames = 60;
};

// Every scene the benchmarks measure, the heaviest first.
[[nodiscard]] std::vector<BenchScene> benchScenes();

// One step of a script of play: a scene loaded, then played for a while.
struct ScriptStep {
  int buildIndex = 0;
  double seconds = 0.0;
};

// The end-to-end script of headless play (budget 6): scenes in the order a child goes through
// them, each played for a while, with the build list and drivers they need.
struct PlayScript {
  std::function<std::vector<engine::SceneEntry>()> buildList;
  std::function<void(engine::ProgressStore&)> seed;
  std::function<std::unique_ptr<SceneDriver>(engine::World&, int buildIndex)> drive;
  std::vector<ScriptStep> steps;
};
[[nodiscard]] PlayScript playScript();

inline constexpr float kFrameSeconds = 1.0f / 60.0f;
inline constexpr std::uint64_t kFramesPerSecond = 60;

// A world playing one bench scene at 60 Hz on the given store, which must outlive it.
class ScenePlay {
public:
  ScenePlay(const BenchScene& scene, engine::ProgressStore& store);

  void step();
  void play(std::uint64_t frames);
  // The first second, then two whole periods of the driver: the first period may start halfway
  // through the scene's story (a puzzle it opens is only solved in the next), so after two every
  // event of the scene has happened at least once, each key it writes exists, and what the engine
  // keeps (lists, routine frames) is as large as it gets.
  void warmUp();

  [[nodiscard]] engine::World& world() { return world_; }

private:
  const BenchScene& scene_;
  engine::World world_;
  std::unique_ptr<SceneDriver> driver_;
  std::uint64_t frame_ = 0;
};

// The behaviours whose update the engine calls in the next frame: active, switched on, and with an
// update of their own.
[[nodiscard]] std::size_t updatedBehaviours(const engine::World& world);

}  // namespace bench
