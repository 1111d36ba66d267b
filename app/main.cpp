// The tweeko executable: the game in a window, or headless, optionally driven by a script.
#include <fmt/core.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/options.hpp"
#include "app/script.hpp"
#include "app/script_runner.hpp"
#include "app/session.hpp"
#include "scenes/build_list.hpp"

namespace {

constexpr int kBadCommandLine = 2;

// The game's assets folder in the source tree, given by the build.
constexpr const char* kAssetsFolder = TWEEKO_ASSETS_DIR;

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
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const app::ParsedOptions parsed = app::parseOptions(args);
  if (!parsed.error.empty()) {
    fmt::print(stderr, "tweeko: {}\n", parsed.error);
    return kBadCommandLine;
  }
  const app::Options& options = parsed.options;
  if (options.help) {
    fmt::print("{}", app::usage());
    return EXIT_SUCCESS;
  }
  if (options.version) {
    fmt::print("tweeko {}\n", app::kVersion);
    return EXIT_SUCCESS;
  }
  const std::filesystem::path assets = options.assets.value_or(kAssetsFolder);
  // The game's scenes, unless the frontend's own test scene is asked for.
  app::SceneListMaker scenes;
  if (!options.demo) scenes = [](platform::MediaFiles&) { return scenes::gameBuildList(); };
  app::Session session(options, assets, scenes);
  if (!session.ready()) {
    fmt::print(stderr, "tweeko: no window can be opened here; --headless runs without a display\n");
    return EXIT_FAILURE;
  }
  const int status = options.script     ? runScriptFile(session, options)
                     : options.headless ? session.runFrames(options.frames.value_or(600))
                                        : session.play();
  if (options.reportMemory) {
    const app::DecodedBytes decoded = session.decodedBytes();
    fmt::print("tweeko: decoded at most {} bytes of pictures, {} of video, {} of sound\n", decoded.pictures,
               decoded.video, decoded.sound);
  }
  return status;
}
