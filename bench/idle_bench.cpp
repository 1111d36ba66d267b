// Budget 9: what the game costs while nothing changes. The game plays in a window on a virtual
// display of the benchmark's own (Xvfb) and the CPU time of the whole process, every thread, is
// taken over a stretch of seconds on a still screen (the quit confirmation, a finished puzzle) and
// on the home page with its ambient motion. The floor is a bare SDL program showing the same
// picture in the same kind of window, measured the same way in the same run.
#include <fmt/format.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/session.hpp"
#include "bench/bench_scenes.hpp"
#include "bench/child_process.hpp"
#include "bench/figures.hpp"
#include "engine/memory_progress_store.hpp"
#include "scenes/build_list.hpp"

namespace bench {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAssetFolder = TWEEKO_ASSETS_DIR;
constexpr const char* kBareIdle = TWEEKO_BARE_IDLE;
constexpr double kMostRatio = 1.2;
constexpr double kMostShareOfACore = 0.05;
// The game and the bare program both settle first: the first frames draw everything once.
constexpr double kSettleSeconds = 1.0;

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// An X server of the benchmark's own, on a display number it picks; DISPLAY names it while it runs.
class VirtualDisplay {
public:
  VirtualDisplay() {
    int ends[2] = {-1, -1};
    if (::pipe(ends) != 0) return;
    std::vector<std::string> words{"Xvfb", "-displayfd", std::to_string(ends[1]), "-screen", "0", "1920x1080x24",
                                   "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    const bool started = posix_spawnp(&server_, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    std::string number;
    char c = 0;
    while (started && ::read(ends[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(ends[0]);
    if (!started || number.empty()) return;
    const char* previous = std::getenv("DISPLAY");
    if (previous) previous_ = previous;
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    ready_ = true;
  }
  ~VirtualDisplay() {
    if (previous_) {
      ::setenv("DISPLAY", previous_->c_str(), 1);
    } else {
      ::unsetenv("DISPLAY");
    }
    if (server_ > 0) {
      ::kill(server_, SIGTERM);
      ::waitpid(server_, nullptr, 0);
    }
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  [[nodiscard]] bool ready() const { return ready_; }

private:
  pid_t server_ = -1;
  bool ready_ = false;
  std::optional<std::string> previous_;
};

struct IdleCost {
  double cpuPerSecond = -1.0;  // seconds of CPU per second; below 0 when it could not be measured
  std::string problem;
};

// The game reaches the screen, shows it in its window and is left alone; its CPU is taken from a
// clock thread, which then asks the window to close.
IdleCost gameIdle(const IdleScreen& screen, double seconds, const fs::path& scratch) {
  engine::MemoryProgressStore store;
  screen.seed(store);
  app::Options options;
  options.mute = true;  // the bare program has no sound, and the virtual display no speakers
  options.pictureCache = scratch / "rasters";
  app::Session session(options, kAssetFolder, [](platform::MediaFiles&) { return scenes::gameBuildList(); }, &store);
  if (!session.ready()) return {-1.0, "no window on the virtual display"};
  screen.enter(session.world());
  if (!session.shot(scratch / "screen.png")) return {-1.0, "the screen could not be shot for the floor"};
  double used = 0.0;
  std::jthread clock([&used, seconds] {
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
    const double from = cpuSeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    used = cpuSeconds() - from;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  session.play();
  clock.join();
  return {used / seconds, {}};
}

IdleCost bareIdle(const fs::path& picture, double seconds) {
  const app::Options sizes;
  const ChildRun run = runChild({kBareIdle, picture.string(), std::to_string(sizes.windowWidth),
                                 std::to_string(sizes.windowHeight), fmt::format("{}", kSettleSeconds),
                                 fmt::format("{}", seconds)});
  double micros = -1.0;
  if (run.status == 0 && std::sscanf(run.output.c_str(), "bare idle: %lf us of CPU", &micros) == 1) {
    return {micros * 1e-6 / seconds, {}};
  }
  return {-1.0, "the bare program did not run: " + run.output};
}

std::string perSecond(double cpuPerSecond) {
  return fmt::format("{:.2f} ms of CPU per s ({:.2f}% of a core)", cpuPerSecond * 1e3, cpuPerSecond * 100.0);
}

LimitResult measureIdle(const IdleScreen& screen, double seconds) {
  const VirtualDisplay display;
  if (!display.ready()) return {"not measured: no virtual display (Xvfb)", "—", "—", true, false};
  const fs::path scratch = fs::temp_directory_path() / fmt::format("tweeko-idle-{}", ::getpid());
  fs::create_directories(scratch);
  const IdleCost game = gameIdle(screen, seconds, scratch);
  const IdleCost bare = game.problem.empty() ? bareIdle(scratch / "screen.png", seconds) : IdleCost{};
  std::error_code error;
  fs::remove_all(scratch, error);
  if (!game.problem.empty()) return {"not measured: " + game.problem, "—", "—", false, true};
  if (!bare.problem.empty()) return {perSecond(game.cpuPerSecond), bare.problem, "—", false, true};
  // A bare program that used no measurable CPU at all leaves the ratio to the share of a core.
  const double ratio = bare.cpuPerSecond > 0.0 ? game.cpuPerSecond / bare.cpuPerSecond : 0.0;
  const bool holds = !screen.still || (ratio <= kMostRatio && game.cpuPerSecond <= kMostShareOfACore);
  // A screen that moves is drawn every frame: set against a still picture, a ratio says nothing.
  return {perSecond(game.cpuPerSecond), perSecond(bare.cpuPerSecond) + " (bare SDL program)",
          screen.still ? fmt::format("{:.2f}×", ratio) : "—", holds, true};
}

}  // namespace

void addIdleFigures(Figures& figures, const RunLength& length) {
  const double seconds = length.smoke ? 1.0 : 5.0;
  for (IdleScreen& screen : idleScreens()) {
    const std::string limit = screen.still ? "≤ 1.2× and ≤ 5% of a core" : "reported";
    figures.limits.push_back({9, "CPU in a window while " + screen.name + " shows", limit,
                              [screen = std::move(screen), seconds] { return measureIdle(screen, seconds); }});
  }
}

}  // namespace bench
