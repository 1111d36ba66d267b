// Budgets 1, 5 and 6: frames of whole scenes. The heaviest scene's frame against a floor that
// makes the same store reads on a raw hash map and the same number of bare virtual calls; the
// exact count of heap allocations (and of the frame thread's sync calls) per frame of every
// scene once it has settled; and headless play of the end-to-end script.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/allocation_counter.hpp"
#include "bench/bench_scenes.hpp"
#include "bench/figures.hpp"
#include "bench/floors.hpp"
#include "bench/recording_store.hpp"
#include "bench/scratch_store.hpp"
#include "bench/store_traffic.hpp"
#include "bench/sync_counter.hpp"
#include "engine/memory_progress_store.hpp"

namespace bench {
namespace {

// ---- Budget 1 ----

void playFrames(benchmark::State& state, const BenchScene& scene, engine::ProgressStore& store) {
  ScenePlay play(scene, store);
  play.warmUp();
  for (auto _ : state) play.step();
  countItems(state, 1.0);
}

// The game's own store: frames of play on the device.
void sceneFrameOnSqlite(benchmark::State& state, const BenchScene& scene) {
  ScratchStore scratch;
  playFrames(state, scene, scratch.store());
  scratch.store().flush();
}

// The in-memory store: frames of headless play.
void sceneFrameInMemory(benchmark::State& state, const BenchScene& scene) {
  engine::MemoryProgressStore store;
  playFrames(state, scene, store);
}

// One frame's worth of the floor: the frame's store reads and one call per updated behaviour.
struct FloorFrame {
  std::vector<StoreRead> reads;
  std::size_t calls = 0;
};

// Plays the scene through one whole period, writing down what every frame read and how many
// behaviours it updated.
std::vector<FloorFrame> recordPeriod(const BenchScene& scene, RecordingStore& store) {
  ScenePlay play(scene, store);
  play.warmUp();
  store.startRecording();
  std::vector<FloorFrame> frames;
  for (std::uint64_t i = 0; i < scene.periodFrames; ++i) {
    const std::size_t calls = updatedBehaviours(play.world());
    play.step();
    frames.push_back({store.takeReads(), calls});
  }
  return frames;
}

void sceneFloor(benchmark::State& state, const BenchScene& scene) {
  RecordingStore recorded;
  const std::vector<FloorFrame> frames = recordPeriod(scene, recorded);
  const RawMap map = rawCopy(recorded.values());
  std::size_t mostCalls = 0;
  for (const FloorFrame& frame : frames) mostCalls = std::max(mostCalls, frame.calls);
  const FloorTargets targets(mostCalls);
  std::size_t next = 0;
  for (auto _ : state) {
    const FloorFrame& frame = frames[next];
    next = next + 1 == frames.size() ? 0 : next + 1;
    readRaw(map, frame.reads);
    callEach(targets.first(frame.calls));
    benchmark::ClobberMemory();
  }
  countItems(state, 1.0);
}

// ---- Budget 5, and the frame thread's sync calls ----

struct SettledRun {
  std::uint64_t frames = 0;
  std::uint64_t allocations = 0;
  std::uint64_t frameThreadSyncs = 0;
  std::uint64_t writerSyncs = 0;
};

// Two periods of play once the scene has run its first second and one whole period.
SettledRun playSettled(const BenchScene& scene, engine::ProgressStore& store) {
  ScenePlay play(scene, store);
  play.warmUp();
  SettledRun run;
  run.frames = 2 * scene.periodFrames;
  const SyncScope syncs;
  {
    const AllocationScope allocations;
    play.play(run.frames);
    run.allocations = allocations.count();
  }
  store.flush();
  run.frameThreadSyncs = syncs.onThisThread();
  run.writerSyncs = syncs.onOtherThreads();
  return run;
}

CountResult allocationsInMemory(const BenchScene& scene) {
  engine::MemoryProgressStore store;
  const SettledRun run = playSettled(scene, store);
  return {run.allocations, "in " + withSeparators(run.frames) + " frames", {}};
}

CountResult allocationsOnSqlite(const BenchScene& scene) {
  ScratchStore scratch;
  const SettledRun run = playSettled(scene, scratch.store());
  return {run.allocations, "in " + withSeparators(run.frames) + " frames", {}};
}

CountResult syncsOnSqlite(const BenchScene& scene) {
  ScratchStore scratch;
  const SettledRun run = playSettled(scene, scratch.store());
  CountResult result{run.frameThreadSyncs, "in " + withSeparators(run.frames) + " frames",
                     fmt::format("writer thread: {}", run.writerSyncs)};
  result.trustworthy = run.writerSyncs > 0;
  return result;
}

// ---- Budget 6 ----

// The whole script, from a fresh world, as the headless game plays it: no drawing, no waiting.
void playWholeScript(benchmark::State& state) {
  const PlayScript script = playScript();
  std::uint64_t frames = 0;
  for (auto _ : state) {
    engine::MemoryProgressStore store;
    script.seed(store);
    engine::World world(engine::WorldServices{&store});
    world.setBuildList(script.buildList());
    frames = 0;
    for (const ScriptStep& step : script.steps) {
      world.loadScene(step.buildIndex);
      const std::unique_ptr<SceneDriver> driver = script.drive(world, step.buildIndex);
      const auto stepFrames = static_cast<std::uint64_t>(step.seconds * kFramesPerSecond);
      for (std::uint64_t f = 0; f < stepFrames; ++f) {
        driver->beforeFrame(world, f);
        world.step(kFrameSeconds);
      }
      frames += stepFrames;
    }
  }
  countItems(state, static_cast<double>(frames));
}

}  // namespace

void addSceneFigures(Figures& figures, const RunLength&) {
  const std::vector<BenchScene> scenes = benchScenes();
  const BenchScene& heaviest = scenes.front();
  figures.timed.push_back({1, "frame of the heaviest scene (" + heaviest.name + ", SQLite store)", "frame",
                           [heaviest](benchmark::State& state) { sceneFrameOnSqlite(state, heaviest); },
                           [heaviest](benchmark::State& state) { sceneFloor(state, heaviest); }, 3.0, Clock::Cpu});
  for (const BenchScene& scene : scenes) {
    figures.counts.push_back({5, "heap allocations per settled frame: " + scene.name + ", in-memory store",
                              [scene] { return allocationsInMemory(scene); }, {}});
    figures.counts.push_back({5, "heap allocations per settled frame: " + scene.name + ", SQLite store",
                              [scene] { return allocationsOnSqlite(scene); }, std::string(kStoreFrameChangesAllocate)});
    figures.counts.push_back({4, "sync calls on the frame thread: " + scene.name + ", SQLite store",
                              [scene] { return syncsOnSqlite(scene); }, {}});
  }
  const std::string script = "headless end-to-end script: its frame against the heaviest scene's";
  figures.timed.push_back({6, script, "frame", playWholeScript,
                           [heaviest](benchmark::State& state) { sceneFrameInMemory(state, heaviest); }, 1.2,
                           Clock::Real});
  figures.rates.push_back(
      {6, "headless play speed over the end-to-end script", script, 1.0 / kFramesPerSecond, 1000.0});
}

}  // namespace bench
