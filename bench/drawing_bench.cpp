// Budget 7: a software-rendered 1920 × 1080 frame of the busiest scene, drawn by the frontend's
// renderer, against bare copies of the same cached textures and a present; and the exact count
// of pictures rasterised and texts rendered in a settled frame that is drawn.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "bench/allocation_counter.hpp"
#include "bench/bench_scenes.hpp"
#include "bench/draw_calls.hpp"
#include "bench/figures.hpp"
#include "engine/memory_progress_store.hpp"
#include "platform/common/asset_folder.hpp"
#include "platform/sdl/sdl_offscreen.hpp"
#include "platform/sdl/sdl_picture_cache.hpp"
#include "platform/sdl/sdl_scene_renderer.hpp"

namespace bench {
namespace {

constexpr const char* kAssetFolder = TWEEKO_ASSETS_DIR;
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The smoke run draws one frame in six: the scenes' looping clips last whole tenths of a second (a
// multiple of six frames) and the heaviest scene's period is a multiple of six frames too, so both
// drawn periods see each clip at the very same moments of its loop.
constexpr std::uint64_t kSmokeDrawEvery = 6;

// A scene played on the in-memory store and drawn as the headless frontend draws it: into an
// image of 1920 × 1080 by SDL's software renderer, from the game's art.
class DrawnPlay {
public:
  explicit DrawnPlay(const BenchScene& scene)
      : pictures_(target_.renderer(), platform::AssetFolder(kAssetFolder), kFontFile),
        renderer_(target_.renderer(), pictures_, nullptr),
        play_(scene, store_) {}

  [[nodiscard]] bool ready() const { return target_.ready(); }
  [[nodiscard]] ScenePlay& play() { return play_; }
  [[nodiscard]] SDL_Renderer* renderer() const { return target_.renderer(); }

  void draw() {
    renderer_.draw(play_.world());
    SDL_RenderPresent(target_.renderer());
  }
  private:
  engine::MemoryProgressStore store_;
  platform::OffscreenTarget target_;
  platform::PictureCache pictures_;
  platform::SceneRenderer renderer_;
  ScenePlay play_;
};

// The settled scene, with every picture it shows now rasterised already.
bool settle(benchmark::State& state, DrawnPlay& drawn) {
  if (!drawn.ready()) {
    state.SkipWithError("no software renderer");
    return false;
  }
  drawn.play().warmUp();
  drawn.draw();
  return true;
}

void drawnFrame(benchmark::State& state, const BenchScene& scene) {
  DrawnPlay drawn(scene);
  if (!settle(state, drawn)) return;
  for (auto _ : state) drawn.draw();
  countItems(state, 1.0);
}

// The copies the renderer made in one frame of the same scene, made again straight to SDL.
void bareCopies(benchmark::State& state, const BenchScene& scene) {
  DrawnPlay drawn(scene);
  if (!settle(state, drawn)) return;
  std::vector<DrawCall> calls;
  {
    const DrawRecording recording;
    drawn.draw();
    calls = recording.calls();
  }
  for (auto _ : state) {
    replay(drawn.renderer(), calls);
    SDL_RenderPresent(drawn.renderer());
  }
  countItems(state, 1.0);
}

struct DrawnRun {
  std::uint64_t drawnFrames = 0;
  PictureWork work;
  std::uint64_t svgsBeforeCounting = 0;  // none would mean the counter does not see the game's calls
  std::uint64_t allocations = 0;
};

// The scene played for its first second and one period, then one period drawn so that every
// picture it shows is in the cache, then one more drawn and counted. A drawn frame of the software
// renderer is slow, so the smoke run draws one frame in six only: the scene repeats with its
// period, so the counted period draws the very states the one before it drew.
DrawnRun drawSettled(const BenchScene& scene, std::uint64_t drawEvery) {
  DrawnPlay drawn(scene);
  DrawnRun run;
  if (!drawn.ready()) return run;
  drawn.play().play(kFramesPerSecond + scene.periodFrames);
  auto playDrawing = [&](std::uint64_t frames) {
    for (std::uint64_t i = 0; i < frames; ++i) {
      drawn.play().step();
      if (i % drawEvery == 0) drawn.draw();
    }
  };
  playDrawing(scene.periodFrames);
  const PictureWork before = pictureWorkSoFar();
  run.svgsBeforeCounting = before.svgRasterisations;
  {
    const AllocationScope allocations;
    playDrawing(scene.periodFrames);
    run.allocations = allocations.count();
  }
  const PictureWork after = pictureWorkSoFar();
  run.drawnFrames = (scene.periodFrames + drawEvery - 1) / drawEvery;
  run.work = {after.svgRasterisations - before.svgRasterisations, after.bitmapLoads - before.bitmapLoads,
              after.textRenders - before.textRenders};
  return run;
}

// Both counters read one run: drawing is slow.
class SettledDrawing {
public:
  SettledDrawing(BenchScene scene, std::uint64_t drawEvery) : scene_(std::move(scene)), drawEvery_(drawEvery) {}
  const DrawnRun& run() {
    if (!run_) run_ = drawSettled(scene_, drawEvery_);
    return *run_;
  }

private:
  BenchScene scene_;
  std::uint64_t drawEvery_;
  std::optional<DrawnRun> run_;
};

CountResult picturesOfSettledFrames(SettledDrawing& drawing) {
  const DrawnRun& run = drawing.run();
  const PictureWork& work = run.work;
  CountResult result{work.svgRasterisations + work.bitmapLoads + work.textRenders,
                     "in " + withSeparators(run.drawnFrames) + " drawn frames",
                     "SVGs " + withSeparators(work.svgRasterisations) + ", bitmaps " + withSeparators(work.bitmapLoads) +
                         ", texts " + withSeparators(work.textRenders)};
  result.trustworthy = run.drawnFrames > 0 && run.svgsBeforeCounting > 0;
  return result;
}

CountResult allocationsOfSettledDrawnFrames(SettledDrawing& drawing) {
  const DrawnRun& run = drawing.run();
  CountResult result{run.allocations, "in " + withSeparators(run.drawnFrames) + " drawn frames", {}};
  result.trustworthy = run.drawnFrames > 0;
  return result;
}

}  // namespace

void addDrawingFigures(Figures& figures, const RunLength& length) {
  const BenchScene heaviest = benchScenes().front();
  figures.timed.push_back({7, "software-rendered 1920 × 1080 frame of the heaviest scene", "frame",
                           [heaviest](benchmark::State& state) { drawnFrame(state, heaviest); },
                           [heaviest](benchmark::State& state) { bareCopies(state, heaviest); }, 1.5, Clock::Cpu});
  const auto drawing = std::make_shared<SettledDrawing>(heaviest, length.smoke ? kSmokeDrawEvery : 1);
  figures.counts.push_back({7, "pictures rasterised and texts rendered per settled drawn frame",
                            [drawing] { return picturesOfSettledFrames(*drawing); }, {}});
  figures.counts.push_back({7, "heap allocations per settled frame, stepped and drawn",
                            [drawing] { return allocationsOfSettledDrawnFrames(*drawing); }, {}});
}

}  // namespace bench
