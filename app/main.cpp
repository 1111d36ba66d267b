// The tweeko executable: the game in a window, or headless, optionally driven by a script.
#include <SDL.h>
#include <fmt/core.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/asset_contents.hpp"
#include "app/options.hpp"
#include "app/script.hpp"
#include "app/script_runner.hpp"
#include "app/session.hpp"
#include "app/stop_signals.hpp"
#include "engine/log.hpp"
#include "platform/common/asset_folder.hpp"
#include "platform/sdl/sdl_library.hpp"
#include "scenes/build_list.hpp"
#include "shell/link_list.hpp"

namespace {

// These two statuses are also described in the usage text, so both places have to change together.
constexpr int kBadCommandLine = 2;
constexpr int kNoAssets = 3;

// The whole file is read and parsed before the first command runs, so a mistake on the last line
// stops the script before it has changed anything in the session. Both failures are reported on
// standard error and give the same status.
int runScriptFile(app::Session& session, const app::Options& options) {
  const app::ScriptFile file = app::readScriptFile(*options.script);
  if (!file.text) {
    fmt::print(stderr, "tweeko: the script {} cannot be run: {}\n", app::excerpt(options.script->string()), file.problem);
    return app::kScriptError;
  }
  const app::ParsedScript script = app::parseScript(*file.text);
  if (script.error) {
    fmt::print(stderr, "script line {}: {}: {}\n", script.error->line, script.error->text, script.error->message);
    return app::kScriptError;
  }
  return app::runScript(session, script.commands, options.shots, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  // First, before any thread starts: every thread then leaves the two signals to the watcher.
  const app::StopSignals stopSignals([] {
    // A stop signal becomes an ordinary quit event in SDL's queue, so the loop can end as it does
    // when the window is closed. SDL allows events to be pushed from other threads.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const app::ParsedOptions parsed = app::parseOptions(args);
  if (!parsed.error.empty()) {
    fmt::print(stderr, "tweeko: {}\n", parsed.error);
    return kBadCommandLine;
  }
  const app::Options& options = parsed.options;
  // Help and version are answered before the assets are looked for and a session is made, so they
  // work without either. A bad command line is reported first, even with --help on it.
  if (options.help) {
    fmt::print("{}", app::usage());
    return EXIT_SUCCESS;
  }
  if (options.version) {
    fmt::print("tweeko {}\n", app::kVersion);
    return EXIT_SUCCESS;
  }
  // A normal run says nothing unless the player has something to do about it.
  if (!options.verbose) {
    // This comes before the asset search and the session, so that their messages are already
    // covered.
    engine::setLogSink({});
    // The argument is true only for a run that has both a window and sound.
    platform::quietenLibraries(!options.headless && !options.mute);
  }
  const std::vector<std::filesystem::path> places =
      platform::assetPlaces(options.assets, platform::runningExecutable(argc > 0 ? argv[0] : "tweeko"));
  // The search gets the list of shipped files, and without a complete folder the run ends here,
  // before any window opens.
  const platform::AssetSearch found = platform::findAssetFolder(places, app::assetContents());
  if (!found.folder) {
    fmt::print(stderr, "tweeko: {}; reinstall the game, or give its assets folder with --assets DIR\n", found.problem);
    return kNoAssets;
  }
  const std::filesystem::path& assets = *found.folder;
  shell::loadGameLinks(assets / "links.txt");
  // The game's scenes, unless the frontend's own test scene is asked for.
  app::SceneListMaker scenes;
  // With --demo the maker stays empty and is passed to the session like that. The game's own list
  // does not need the media files, so the parameter is unused.
  if (!options.demo) scenes = [](platform::MediaFiles&) { return scenes::gameBuildList(); };
  app::Session session(options, assets, scenes);
  if (!session.ready()) {
    fmt::print(stderr, "tweeko: no window can be opened here; --headless runs without a display\n");
    return EXIT_FAILURE;
  }
  // A script comes first, with or without --headless. Otherwise a headless run takes the given
  // number of frames or 600, which is 10 seconds of game time at 60 frames a second, and the last
  // case is play in a window.
  const int status = options.script     ? runScriptFile(session, options)
                     : options.headless ? session.runFrames(options.frames.value_or(600))
                                        : session.play();
  // Asked after the run, so that the peaks cover all of it. The report is printed after a failed
  // run too and leaves the status alone.
  if (options.reportMemory) {
    const app::DecodedBytes decoded = session.decodedBytes();
    fmt::print("tweeko: decoded at most {} bytes of pictures, {} of video, {} of sound\n", decoded.pictures,
               decoded.video, decoded.sound);
  }
  return status;
}
