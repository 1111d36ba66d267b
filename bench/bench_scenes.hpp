#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/progress_store.hpp"
#include "engine/world.hpp"

namespace bench {

// Feeds a scene the child's input, frame by frame, so that it stays as busy as play keeps it.
class SceneDriver {
public:
  virtual ~SceneDriver() = default;
  // Called before each frame with the number of frames run since the driver began (0 before the first).
  virtual void beforeFrame(engine::World& world, std::uint64_t frame) = 0;
  // The gestures so far that found nothing to touch: a driver that misses is not playing the scene
  // it was written for, and a figure of its frames would say nothing.
  [[nodiscard]] virtual std::uint64_t missedGestures() const = 0;
};

// A scene of the game as the benchmarks play it. The world is set up with the game's build list
// and a store seeded as earlier play would have left it; `enter` then brings it to the scene the
// way the game does (the entry scene first, whose kept objects every later scene needs: the gift
// receiver with its cubby, the music) and to the state the driver starts from; the driver, made
// once the scene is there, taps and drags what a child would, and repeats.
struct BenchScene {
  std::string name;
  std::function<std::vector<engine::SceneEntry>()> buildList;
  std::function<void(engine::ProgressStore&)> seed;
  std::function<void(engine::World&)> enter;
  std::function<std::unique_ptr<SceneDriver>(engine::World&)> drive;
  // The driver's input repeats after this many frames, and so does the scene.
  std::uint64_t periodFrames = 60;
  // A scene that hands over before it has run a second (the entry scene) is counted over the
  // frames it has, after its first: its warm-up and counted frames are given here.
  std::uint64_t warmUpFrames = 0;   // 0: the first second and two whole periods
  std::uint64_t countedFrames = 0;  // 0: two whole periods
};

// Every scene the benchmarks measure, the heaviest first.
[[nodiscard]] std::vector<BenchScene> benchScenes();

// The end-to-end play of headless runs (budget 6): the game's end-to-end scripts in the order a
// child plays them, each run a restart of the game on the progress the run before left, with the
// seed the scripts were written for.
struct PlayScript {
  std::vector<std::filesystem::path> scripts;
  std::uint64_t seed = 0;
};
[[nodiscard]] PlayScript playScript();

// A screen the idle figure (budget 9) shows in a window: how to reach it from a fresh world on a
// store seeded as earlier play left it, and whether nothing on it moves once reached.
struct IdleScreen {
  std::string name;
  bool still = true;
  std::function<void(engine::ProgressStore&)> seed;
  std::function<void(engine::World&)> enter;
};
// The quit confirmation (still); the episode's room after a finished puzzle and the home page, with
// their ambient motion.
[[nodiscard]] std::vector<IdleScreen> idleScreens();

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
  // The frames a settled figure counts over: two whole periods.
  [[nodiscard]] std::uint64_t countedFrames() const;

  [[nodiscard]] engine::World& world() { return world_; }
  [[nodiscard]] std::uint64_t missedGestures() const { return driver_->missedGestures(); }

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
