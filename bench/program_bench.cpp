// Budget 8: the game's executable itself. Start-up: the time from starting the process to its
// first presented frame (headless: drawn by SDL's software renderer off screen), against a bare
// SDL program that reads the game's assets and presents one frame the same way. Memory: the peak
// resident memory of a full playthrough (the end-to-end scripts run after each other on one
// progress file, each a start of the game), against what the game decoded.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_scenes.hpp"
#include "bench/child_process.hpp"
#include "bench/figures.hpp"
#include "bench/scratch_store.hpp"

namespace bench {
namespace {

constexpr const char* kGame = TWEEKO_EXECUTABLE;
constexpr const char* kBareStart = TWEEKO_BARE_START;
constexpr const char* kAssetFolder = TWEEKO_ASSETS_DIR;
constexpr std::string_view kGamePresented = "tweeko: first frame presented";
constexpr std::string_view kBarePresented = "bare start: first frame presented";

// The memory budget: at most this much at all, and at most this share of what was decoded plus
// a fixed allowance for the program, its libraries and the game's objects.
constexpr double kMostBytes = 150.0 * 1024 * 1024;
constexpr double kDecodedShare = 1.3;
constexpr double kAllowanceBytes = 40.0 * 1024 * 1024;

// ---- Start-up ----

void timeStart(benchmark::State& state, const std::vector<std::string>& argv, std::string_view marker) {
  for (auto _ : state) {
    const ChildRun run = runChild(argv, marker);
    if (run.secondsToMarker < 0 || run.status != 0) {
      state.SkipWithError(("the program did not present a frame: " + run.output).c_str());
      return;
    }
    state.SetIterationTime(run.secondsToMarker);
  }
  countItems(state, 1.0);
}

// The game started as the benchmark starts it, keeping its pictures' rasters in `rasters`.
std::vector<std::string> gameStartCommand(const std::filesystem::path& rasters) {
  return {kGame, "--headless", "--frames", "1", "--report-startup", "--picture-cache", rasters.string()};
}

// Every start of the game but its very first finds the rasters an earlier start kept: this folder
// holds the ones a start made before the timed ones.
const std::filesystem::path& keptRasters() {
  struct Kept {
    ScratchFolder folder;
    ChildRun first = runChild(gameStartCommand(folder.path()), kGamePresented);  // a failed one shows in the timed starts
  };
  static const Kept kept;
  return kept.folder.path();
}

void gameStart(benchmark::State& state) { timeStart(state, gameStartCommand(keptRasters()), kGamePresented); }

void bareStart(benchmark::State& state) { timeStart(state, {kBareStart, kAssetFolder}, kBarePresented); }

// ---- Memory ----

struct Decoded {
  std::uint64_t pictures = 0;
  std::uint64_t video = 0;
  std::uint64_t sound = 0;
  [[nodiscard]] std::uint64_t total() const { return pictures + video + sound; }
};

// "tweeko: decoded at most P bytes of pictures, V of video, S of sound".
std::optional<Decoded> decodedOf(std::string_view output) {
  constexpr std::string_view kLine = "tweeko: decoded at most ";
  const std::size_t at = output.find(kLine);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = output.substr(at + kLine.size());
  std::array<std::uint64_t, 3> numbers{};
  for (std::uint64_t& number : numbers) {
    const std::size_t digits = rest.find_first_of("0123456789");
    if (digits == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(digits);
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (error != std::errc{}) return std::nullopt;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  }
  return Decoded{numbers[0], numbers[1], numbers[2]};
}

struct PlaythroughRun {
  std::string script;
  std::uint64_t peakBytes = 0;
  Decoded decoded;
};

// Every run of the playthrough, or why it stopped.
struct Playthrough {
  std::vector<PlaythroughRun> runs;
  std::string problem;

  // The run with the least room under the budget's second limit.
  [[nodiscard]] const PlaythroughRun& tightest() const {
    return *std::max_element(runs.begin(), runs.end(), [](const PlaythroughRun& a, const PlaythroughRun& b) {
      return static_cast<double>(a.peakBytes) - kDecodedShare * static_cast<double>(a.decoded.total()) <
             static_cast<double>(b.peakBytes) - kDecodedShare * static_cast<double>(b.decoded.total());
    });
  }
  [[nodiscard]] std::uint64_t peak() const {
    std::uint64_t most = 0;
    for (const PlaythroughRun& run : runs) most = std::max(most, run.peakBytes);
    return most;
  }
};

// The end-to-end scripts as the tests run them: the real executable, headless, on one progress
// file in a scratch folder, with their screenshots, each run a start of the game.
Playthrough playThrough() {
  const ScratchFolder folder;
  const std::string store = (folder.path() / "progress.sqlite3").string();
  const std::string shots = (folder.path() / "shots").string();
  const PlayScript script = playScript();
  Playthrough playthrough;
  for (const std::filesystem::path& file : script.scripts) {
    const ChildRun run = runChild({kGame, "--headless", "--seed", std::to_string(script.seed), "--store", store,
                                   "--shots", shots, "--report-memory", "--script", file.string()});
    const std::optional<Decoded> decoded = decodedOf(run.output);
    if (run.status != 0 || !decoded) {
      playthrough.problem = fmt::format("{} stopped (exit {})", file.filename().string(), run.status);
      return playthrough;
    }
    playthrough.runs.push_back({file.stem().string(), run.peakBytes, *decoded});
  }
  return playthrough;
}

// The very first start, with no rasters kept yet, against the same floor: reported, as a child
// meets it once.
LimitResult firstStart() {
  constexpr int kRounds = 7;
  std::vector<double> game;
  std::vector<double> bare;
  for (int round = 0; round < kRounds; ++round) {
    const ScratchFolder empty;
    const ChildRun first = runChild(gameStartCommand(empty.path()), kGamePresented);
    const ChildRun floor = runChild({kBareStart, kAssetFolder}, kBarePresented);
    if (first.secondsToMarker < 0 || floor.secondsToMarker < 0) return {"a start did not present a frame", "—", "—", false};
    game.push_back(first.secondsToMarker);
    bare.push_back(floor.secondsToMarker);
  }
  return {fmt::format("{:.1f} ms per start", median(game) * 1e3), fmt::format("{:.1f} ms per start", median(bare) * 1e3),
          fmt::format("{:.2f}×", medianRatio(game, bare)), true};
}

std::string megabytes(double bytes) { return fmt::format("{:.1f} MB", bytes / (1024.0 * 1024.0)); }

// Both rows read one playthrough: it takes a while.
class PlaythroughOnce {
public:
  const Playthrough& get() {
    if (!playthrough_) playthrough_ = playThrough();
    return *playthrough_;
  }

private:
  std::optional<Playthrough> playthrough_;
};

LimitResult stopped(const Playthrough& playthrough) {
  return {"the playthrough " + playthrough.problem, "—", "—", false};
}

LimitResult peakAgainstTheCeiling(const Playthrough& playthrough) {
  if (!playthrough.problem.empty()) return stopped(playthrough);
  const auto peak = static_cast<double>(playthrough.peak());
  return {fmt::format("{} at most, over {} runs", megabytes(peak), playthrough.runs.size()), megabytes(kMostBytes),
          fmt::format("{:.2f}×", peak / kMostBytes), peak <= kMostBytes};
}

LimitResult peakAgainstTheDecoded(const Playthrough& playthrough) {
  if (!playthrough.problem.empty()) return stopped(playthrough);
  const PlaythroughRun& run = playthrough.tightest();
  const auto peak = static_cast<double>(run.peakBytes);
  const double limit = kDecodedShare * static_cast<double>(run.decoded.total()) + kAllowanceBytes;
  return {fmt::format("{} ({}: pictures {}, video {}, sound {} decoded)", megabytes(peak), run.script,
                      megabytes(static_cast<double>(run.decoded.pictures)),
                      megabytes(static_cast<double>(run.decoded.video)),
                      megabytes(static_cast<double>(run.decoded.sound))),
          fmt::format("1.3 × {} + 40 MB = {}", megabytes(static_cast<double>(run.decoded.total())), megabytes(limit)),
          fmt::format("{:.2f}×", peak / limit), peak <= limit};
}

}  // namespace

void addProgramFigures(Figures& figures, const RunLength& length) {
  figures.timed.push_back({8, "time to the first presented frame (headless; rasters kept by an earlier start)", "start",
                           gameStart, bareStart, 2.0, Clock::Manual});
  // Six whole runs of the game take several seconds: the smoke run leaves them out.
  const auto playthrough = std::make_shared<PlaythroughOnce>();
  const bool smoke = length.smoke;
  const auto measure = [playthrough, smoke](LimitResult (*figure)(const Playthrough&)) {
    return [playthrough, smoke, figure] {
      return smoke ? LimitResult{"not measured in the smoke run", "—", "—", true, false} : figure(playthrough->get());
    };
  };
  figures.limits.push_back({8, "time to the first presented frame of the very first start (no rasters kept yet)",
                            "reported", [smoke] {
                              return smoke ? LimitResult{"not measured in the smoke run", "—", "—", true, false}
                                           : firstStart();
                            }});
  figures.limits.push_back({8, "peak memory of a full playthrough", "≤ 150 MB", measure(peakAgainstTheCeiling)});
  figures.limits.push_back(
      {8, "peak memory of a full playthrough against what it decoded", "≤ 1×", measure(peakAgainstTheDecoded)});
}

}  // namespace bench
