// The tweeko executable. Until the windowed frontend arrives it runs the engine headless: it opens
// the child's progress store, runs a small scene for a number of frames at a fixed step and says
// how it went. It writes nothing to the store.
#include <fmt/core.h>

#include <charconv>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/memory_progress_store.hpp"
#include "engine/world.hpp"
#include "platform/sqlite_progress_store.hpp"
#include "platform/store_location.hpp"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kDefaultFrames = 600;

struct Options {
  int frames = kDefaultFrames;
  bool help = false;
};

std::optional<int> parseCount(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

Options parseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") options.help = true;
    if (arg == "--frames" && i + 1 < argc) {
      if (const auto count = parseCount(argv[++i])) options.frames = *count;
    }
  }
  return options;
}

// Turns its object a little every frame: enough to see that frames, updates and time run.
class Spinner final : public engine::Behaviour {
  void onUpdate() override { transform().rotateZ(-60.0f * time().deltaTime); }
};

void buildSmokeScene(engine::World& world) {
  for (int i = 0; i < 8; ++i) {
    engine::GameObject& object = world.createObject(fmt::format("Spinner{}", i));
    object.transform().setLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
    object.addBehaviour<Spinner>();
  }
}

std::unique_ptr<engine::ProgressStore> openStore(int argc, char** argv) {
  if (const auto path = platform::storePathFromCommandLine(argc, argv)) {
    return std::make_unique<platform::SqliteProgressStore>(*path);
  }
  engine::debugLog("no place for the progress store is known: progress stays in memory for this run");
  return std::make_unique<engine::MemoryProgressStore>();
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parseOptions(argc, argv);
  if (options.help) {
    fmt::print("usage: tweeko [--store PATH] [--frames N]\n"
               "  --store PATH  the progress file (default: $XDG_DATA_HOME/tweeko/progress.sqlite3)\n"
               "  --frames N    frames to run headless at 60 Hz (default {})\n",
               kDefaultFrames);
    return EXIT_SUCCESS;
  }
  const std::unique_ptr<engine::ProgressStore> store = openStore(argc, argv);
  engine::World world(engine::WorldServices{store.get()});
  world.setBuildList({{0, "Smoke", buildSmokeScene}});
  world.loadScene(0);
  for (int frame = 0; frame < options.frames; ++frame) world.step(kFrameSeconds);
  fmt::print("tweeko: ran {} frames headless ({:.1f} s of game time) in scene \"{}\" with {} objects\n",
             world.time().frameCount, world.time().time, world.activeSceneName(), world.objects().size());
  return EXIT_SUCCESS;
}
