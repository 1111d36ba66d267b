#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace app {

inline constexpr std::string_view kVersion = "0.1.0";

// What the command line asks for.
struct Options {
  bool headless = false;
  bool help = false;
  bool version = false;
  bool mute = false;
  bool fullscreen = false;
  bool demo = false;  // the frontend's own small test scene instead of the game
  bool reportStartup = false;  // say when the first frame has been presented (headless: drawn off screen)
  bool reportMemory = false;   // say, at the end, how many bytes of pictures, video and sound were decoded
  bool verbose = false;        // the game's debug lines and the libraries' own messages on standard error
  int windowWidth = 1280;
  int windowHeight = 720;
  std::optional<std::filesystem::path> store;
  std::optional<std::filesystem::path> script;
  std::filesystem::path shots = ".";
  std::optional<std::filesystem::path> record;
  std::optional<std::filesystem::path> assets;
  std::optional<std::filesystem::path> pictureCache;  // where pictures' rasters are kept between runs
  std::optional<std::uint64_t> seed;
  std::optional<int> frames;  // a headless run without a script
};

// Options, or the message that says what is wrong with the command line.
struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line is good
};

// `args` are the arguments after the program's name. Every option takes its value as the next
// argument or after "=" ("--seed 7", "--seed=7").
[[nodiscard]] ParsedOptions parseOptions(std::span<const std::string_view> args);

// The text --help prints.
[[nodiscard]] std::string usage();

}  // namespace app
