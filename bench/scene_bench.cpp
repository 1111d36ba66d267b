// Budgets 1, 5 and 6: frames of whole scenes. The heaviest scene's frame against a floor that
// makes the same store reads on a raw hash map and the same number of bare virtual calls; the
// exact count of heap allocations (and of the frame thread's sync calls) per frame of every
// scene once it has settled; and headless play of the end-to-end script.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/script.hpp"
#include "app/script_runner.hpp"
#include "app/session.hpp"
#include "bench/allocation_counter.hpp"
#include "bench/bench_scenes.hpp"
#include "bench/change_counting_store.hpp"
#include "bench/figures.hpp"
#include "bench/floors.hpp"
#include "bench/gesture_driver.hpp"
#include "bench/recording_store.hpp"
#include "bench/scratch_store.hpp"
#include "bench/store_traffic.hpp"
#include "bench/sync_counter.hpp"
#include "engine/memory_progress_store.hpp"
#include "scenes/build_list.hpp"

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
  std::uint64_t missedGestures = 0;  // over the warm-up and the counted frames
};

// A count over frames in which the driver missed a gesture counts frames of another scene.
CountResult settledCount(std::uint64_t count, const SettledRun& run, std::string detail = {}) {
  CountResult result{count, "in " + withSeparators(run.frames) + " frames", std::move(detail)};
  if (run.missedGestures > 0) {
    result.detail = fmt::format("the driver found nothing to touch {} times", run.missedGestures);
    result.trustworthy = false;
  }
  return result;
}

// Two periods of play once the scene has run its first second and two whole periods.
SettledRun playSettled(const BenchScene& scene, engine::ProgressStore& store) {
  ScenePlay play(scene, store);
  play.warmUp();
  SettledRun run;
  run.frames = play.countedFrames();
  const SyncScope syncs;
  {
    const AllocationScope allocations;
    play.play(run.frames);
    run.allocations = allocations.count();
  }
  store.flush();
  run.frameThreadSyncs = syncs.onThisThread();
  run.writerSyncs = syncs.onOtherThreads();
  run.missedGestures = play.missedGestures();
  return run;
}

CountResult allocationsInMemory(const BenchScene& scene) {
  engine::MemoryProgressStore store;
  const SettledRun run = playSettled(scene, store);
  return settledCount(run.allocations, run);
}

CountResult allocationsOnSqlite(const BenchScene& scene) {
  ScratchStore scratch;
  const SettledRun run = playSettled(scene, scratch.store());
  return settledCount(run.allocations, run);
}

// The writer thread must have synced, or the counter would not be seeing the store's syncs, unless
// the settled frames had nothing to save (a scene that only shows and sounds).
CountResult syncsOnSqlite(const BenchScene& scene) {
  ScratchStore scratch;
  ChangeCountingStore counted(scratch.store());
  std::uint64_t changesBefore = 0;
  SettledRun run;
  {
    ScenePlay play(scene, counted);
    play.warmUp();
    changesBefore = counted.changes();
    run.frames = play.countedFrames();
    const SyncScope syncs;
    play.play(run.frames);
    counted.flush();
    run.frameThreadSyncs = syncs.onThisThread();
    run.writerSyncs = syncs.onOtherThreads();
    run.missedGestures = play.missedGestures();
  }
  const std::uint64_t changes = counted.changes() - changesBefore;
  CountResult result = settledCount(run.frameThreadSyncs, run,
                                    changes > 0 ? fmt::format("writer thread: {}", run.writerSyncs)
                                                : std::string("nothing changed to save"));
  if (changes > 0 && run.writerSyncs == 0) result.trustworthy = false;
  return result;
}

// ---- Budget 6 ----

constexpr const char* kAssetFolder = TWEEKO_ASSETS_DIR;

// The commands of each end-to-end run, without its screenshots: headless play draws nothing.
std::vector<std::vector<app::Command>> scriptRuns(const PlayScript& script) {
  std::vector<std::vector<app::Command>> runs;
  for (const std::filesystem::path& file : script.scripts) {
    std::ifstream in(file);
    requireThat(in.is_open(), "an end-to-end script cannot be read: " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    app::ParsedScript parsed = app::parseScript(text.str());
    requireThat(!parsed.error, "an end-to-end script does not parse: " + file.string());
    std::erase_if(parsed.commands, [](const app::Command& command) { return command.kind == app::Command::Kind::Shot; });
    runs.push_back(std::move(parsed.commands));
  }
  return runs;
}

// The whole playthrough as headless runs play it: each run a fresh session of the game (a restart)
// on one in-memory store, no drawing, no waiting, with the scripts' own seed.
void playWholeScript(benchmark::State& state) {
  const PlayScript script = playScript();
  const std::vector<std::vector<app::Command>> runs = scriptRuns(script);
  app::Options options;
  options.headless = true;
  options.seed = script.seed;
  const app::SceneListMaker game = [](platform::MediaFiles&) { return scenes::gameBuildList(); };
  std::uint64_t frames = 0;
  for (auto _ : state) {
    engine::MemoryProgressStore store;
    frames = 0;
    for (const std::vector<app::Command>& commands : runs) {
      app::Session session(options, kAssetFolder, game, &store);
      std::ostringstream said;
      if (app::runScript(session, commands, ".", said, said) != app::kScriptPassed) {
        state.SkipWithError(("the end-to-end play stopped: " + said.str()).c_str());
        return;
      }
      frames += session.world().time().frameCount;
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
                              [scene] { return allocationsOnSqlite(scene); }, {}});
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
