// The game in a browser page: the desktop window's session, stepped by the browser's own frame loop
// (one pass per display frame, never blocking), with the progress in the browser's storage. The page
// (platform/web/site) shows a big play button first; the game's time starts with that first tap, which
// is also what lets the browser play sound, so no voice line or music is lost to it.
#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.hpp"
#include "app/session.hpp"
#include "engine/log.hpp"
#include "engine/memory_progress_store.hpp"
#include "platform/sdl/sdl_extras.hpp"
#include "platform/web/browser_page.hpp"
#include "platform/web/browser_storage.hpp"
#include "platform/web/page_video.hpp"
#include "platform/web/web_progress_store.hpp"
#include "scenes/build_list.hpp"
#include "shell/link_list.hpp"

namespace {

// Where the page's loader puts the game's assets in the page's file system.
constexpr const char* kAssetsFolder = "/assets";

// How long the frames take in the page, for the page's status (the benchmark reads it).
struct FrameTimes {
  double lastMs = 0.0;
  double longestMs = 0.0;  // since the status was last read
  double totalMs = 0.0;
  std::uint64_t frames = 0;
};

struct WebGame {
  std::unique_ptr<engine::ProgressStore> store;
  std::unique_ptr<app::Session> session;
  bool started = false;
  FrameTimes times;
  std::string status;
};

std::unique_ptr<WebGame>& game() {
  static std::unique_ptr<WebGame> instance;
  return instance;
}

std::unique_ptr<engine::ProgressStore> openStore() {
  if (!platform::browserStorageAvailable()) return std::make_unique<engine::MemoryProgressStore>();
  return std::make_unique<platform::WebProgressStore>(platform::kBrowserStoreFile, true);
}

// The browser's back reaches the game as the platform's back key, as Android's does on the desktop build.
void pushBackKey() {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  event.key.keysym.sym = SDLK_AC_BACK;
  SDL_PushEvent(&event);
}

void closeGame() {
  emscripten_cancel_main_loop();
  if (const platform::SdlMixerLibrary* mixer = platform::sdlMixer()) mixer->Mix_Pause(-1);
  platform::endVideos();
  platform::sayGoodbye();
}

void frame() {
  WebGame& web = *game();
  if (!web.started) return;
  for (int presses = platform::takeBackPresses(); presses > 0; --presses) pushBackKey();
  const double began = emscripten_get_now();
  const bool going = web.session->playFrame();
  platform::followVideos(web.session->world(), web.session->audible());
  FrameTimes& times = web.times;
  times.lastMs = emscripten_get_now() - began;
  times.longestMs = std::max(times.longestMs, times.lastMs);
  times.totalMs += times.lastMs;
  ++times.frames;
  if (!going) closeGame();
}

// The page's address may fix the game's seed ("?seed=519872"), so that a test in the browser meets the
// same sums as the desktop's scripted runs; nothing else of the command line comes from the address.
app::Options pageOptions(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  app::ParsedOptions parsed = app::parseOptions(args);
  app::Options options;
  if (parsed.error.empty()) options.seed = parsed.options.seed;
  double width = 0.0;
  double height = 0.0;
  emscripten_get_element_css_size("#canvas", &width, &height);
  if (width >= 1.0 && height >= 1.0) {
    options.windowWidth = static_cast<int>(width);
    options.windowHeight = static_cast<int>(height);
  }
  options.reportStartup = true;
  return options;
}

}  // namespace

// The page calls this on the child's first tap, which draws the first frame there and then rather than at
// the next pass of the browser's frame loop: it is in the page's very next picture either way, and sooner.
extern "C" EMSCRIPTEN_KEEPALIVE void tweeko_start() {
  if (!game()) return;
  game()->started = true;
  frame();
}

// What the page may read of the game: its scene, its clocks and how long its frames take; the longest
// frame counts again from here on.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tweeko_status() {
  if (!game() || !game()->session) return "{}";
  WebGame& web = *game();
  const engine::World& world = web.session->world();
  const engine::GameTime& time = world.time();
  web.status = fmt::format(
      R"({{"scene":"{}","frames":{},"gameTime":{:.4f},"realTime":{:.4f},"lastFrameMs":{:.3f},"longestFrameMs":{:.3f},)"
      R"("totalFrameMs":{:.3f},"steppedFrames":{}}})",
      world.activeSceneName(), time.frameCount, time.time, time.unscaledTime, web.times.lastMs, web.times.longestMs,
      web.times.totalMs, web.times.frames);
  web.times.longestMs = 0.0;
  return web.status.c_str();
}

int main(int argc, char** argv) {
  shell::loadGameLinks(std::filesystem::path(kAssetsFolder) / "links.txt");
  game() = std::make_unique<WebGame>();
  WebGame& web = *game();
  web.store = openStore();
  web.session = std::make_unique<app::Session>(
      pageOptions(argc, argv), kAssetsFolder, [](platform::MediaFiles&) { return scenes::gameBuildList(); }, web.store.get());
  if (!web.session->ready()) {
    engine::debugLog("the page's canvas cannot be drawn on");
    return EXIT_FAILURE;
  }
  emscripten_set_main_loop(frame, 0, false);
  return EXIT_SUCCESS;
}
