/*
 * Turns the arguments into an Options value through two tables: plain flags that set a bool, and
 * options with a value that each have a function to check and store it. parseOptions goes through
 * the arguments once, left to right, and stops at the first bad one. Rules about options that
 * exclude each other are checked after that, when everything is known. A caller must look at the
 * error first, because the options may be half filled when there is one.
 */
#include "app/options.hpp"

#include <charconv>
#include <functional>
#include <vector>

namespace app {
namespace {

constexpr int kLargestWindowSide = 16384;

// The number has to fill the whole text. "12" is taken, while "", "12x", " 12" and "+12" are
// refused, and so is a number too large for T.
template <class T>
std::optional<T> parseNumber(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "1280x720" into its two sides.
std::optional<std::pair<int, int>> parseSize(std::string_view text) {
  // Splits at the first x only. "1280x720x2" leaves "720x2" as the height, which is not a number,
  // and "x720" leaves an empty width; both are refused.
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  const auto width = parseNumber<int>(text.substr(0, x));
  const auto height = parseNumber<int>(text.substr(x + 1));
  // Each side must lie between 1 and 16384. The values are read only once both are known to be
  // there, so the order of these tests matters.
  if (!width || !height || *width <= 0 || *height <= 0 || *width > kLargestWindowSide || *height > kLargestWindowSide) {
    return std::nullopt;
  }
  return std::pair{*width, *height};
}

// Ties a name to the field it sets, so a new flag needs only a bool in Options and a row in the
// table below.
struct Flag {
  std::string_view name;
  bool Options::*field;
};
// Two names may share a field, as --help and -h do. Flags are matched by their whole name, so
// "--mute=1" is not a flag and ends up as an unknown option.
constexpr Flag kFlags[] = {
    {"--headless", &Options::headless}, {"--help", &Options::help},   {"-h", &Options::help},
    {"--version", &Options::version},   {"--mute", &Options::mute},   {"--fullscreen", &Options::fullscreen},
    {"--demo", &Options::demo},         {"--report-startup", &Options::reportStartup},
    {"--report-memory", &Options::reportMemory}, {"--verbose", &Options::verbose},
};

// Takes an option's value into the options; the error, if the value is not good.
using ValueTaker = std::function<std::string(Options&, std::string_view)>;

// An empty value can come from "--store=" or from an empty argument. It is refused here, so a path
// that is set is not empty.
std::string takePath(std::optional<std::filesystem::path> Options::*field, Options& options, std::string_view value) {
  if (value.empty()) return "needs a path";
  options.*field = std::filesystem::path(value);
  return {};
}

// The function returns an empty string when it has stored the value. Otherwise it returns the end
// of a sentence, such as "needs a path", which parseOptions puts after the option's name.
struct Valued {
  std::string_view name;
  ValueTaker take;
};

std::vector<Valued> valuedOptions() {
  // Makes the function for one path option. It captures the pointer to the field by value, because
  // it is called after this helper has gone.
  const auto path = [](std::optional<std::filesystem::path> Options::*field) {
    return [field](Options& options, std::string_view value) { return takePath(field, options, value); };
  };
  return {
      {"--store", path(&Options::store)},
      {"--script", path(&Options::script)},
      {"--record", path(&Options::record)},
      {"--assets", path(&Options::assets)},
      {"--picture-cache", path(&Options::pictureCache)},
      {"--shots",
       [](Options& options, std::string_view value) -> std::string {
         // The folder has a default and is no optional, so it cannot go through the shared path
         // helper.
         if (value.empty()) return "needs a folder";
         options.shots = std::filesystem::path(value);
         return {};
       }},
      {"--seed",
       [](Options& options, std::string_view value) -> std::string {
         // Read as an unsigned 64-bit number, so "-1" is refused by the parse itself, and
         // 18446744073709551615 is the largest seed.
         const auto seed = parseNumber<std::uint64_t>(value);
         if (!seed) return "needs a whole number from 0 up";
         options.seed = *seed;
         return {};
       }},
      {"--frames",
       [](Options& options, std::string_view value) -> std::string {
         const auto frames = parseNumber<int>(value);
         // The type is signed, so "-5" does parse and needs its own test. 0 is allowed and differs
         // from no --frames at all, which leaves the choice to the caller.
         if (!frames || *frames < 0) return "needs a whole number from 0 up";
         options.frames = *frames;
         return {};
       }},
      {"--size",
       [](Options& options, std::string_view value) -> std::string {
         const auto size = parseSize(value);
         if (!size) return "needs WIDTHxHEIGHT, such as 1280x720";
         options.windowWidth = size->first;
         options.windowHeight = size->second;
         return {};
       }},
  };
}

// Gives the first rule that is broken. Since it sees the finished options, "--script a --frames 5"
// and "--frames 5 --script a" get the same answer. --frames with --script is tested before
// --frames without --headless, so the message names the script when both apply.
std::string checkCombination(const Options& options) {
  if (options.record && options.headless) return "--record writes what a player does in a window; it cannot go with --headless";
  if (options.record && options.script) return "--record cannot go with --script";
  if (options.frames && options.script) return "--frames cannot go with --script: the script decides how long the run is";
  if (options.frames && !options.headless) return "--frames is for --headless runs";
  return {};
}

}  // namespace

// An option given twice is not an error: the later value replaces the earlier one, so "--seed 1
// --seed 2" leaves 2.
ParsedOptions parseOptions(std::span<const std::string_view> args) {
  ParsedOptions parsed;
  const std::vector<Valued> valued = valuedOptions();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    bool known = false;
    for (const Flag& flag : kFlags) {
      if (arg == flag.name) {
        parsed.options.*flag.field = true;
        known = true;
      }
    }
    for (const Valued& option : valued) {
      // An argument that was a flag, or that an earlier row has taken, must not be matched again.
      // This matters after a value was taken from the next argument, because i has then moved on.
      if (known) break;
      std::optional<std::string_view> value;
      if (arg == option.name) {
        // Only a missing argument is an error here; the next one is taken as the value whatever it
        // looks like, even if it begins with "--".
        if (i + 1 >= args.size()) {
          parsed.error = std::string(option.name) + " needs a value";
          return parsed;
        }
        // Moves i onto the value, so the outer loop goes on after it and does not read it as an
        // option.
        value = args[++i];
      } else if (arg.starts_with(option.name) && arg.size() > option.name.size() && arg[option.name.size()] == '=') {
        // Skips the name and the "=": for "--seed=7" that is 6 + 1 characters, which leaves "7".
        // The test above wants the "=" right after the name, so a longer word that merely begins
        // with an option's name does not match. "--seed=" gives an empty value, which still counts
        // as given and is judged by the option's function.
        value = arg.substr(option.name.size() + 1);
      }
      if (!value) continue;
      known = true;
      if (std::string problem = option.take(parsed.options, *value); !problem.empty()) {
        // Puts the sentence together, for example: --seed needs a whole number from 0 up (got
        // "abc").
        parsed.error = std::string(option.name) + " " + problem + " (got \"" + std::string(*value) + "\")";
        return parsed;
      }
    }
    if (!known) {
      parsed.error = "unknown option \"" + std::string(arg) + "\" (tweeko --help lists the options)";
      return parsed;
    }
  }
  // Reached only when each argument was good by itself; an empty result means that the whole
  // command line is.
  parsed.error = checkCombination(parsed.options);
  return parsed;
}

// The defaults here are plain text. 1280x720 and the current folder repeat the initial values in
// Options, and 600 repeats the number in main, so a change there has to be made here too.
std::string usage() {
  return "usage: tweeko [options]\n"
         "  --headless         no window and no sound: draw off screen, run at a fixed 60 frames a second\n"
         "                     of game time as fast as the machine allows\n"
         "  --script FILE      run an automation script (see docs/automation.md); in a window it runs\n"
         "                     at real time\n"
         "  --shots DIR        where the script's screenshots go (default: the current folder)\n"
         "  --record FILE      in a window, write what the player does as a script that replays it\n"
         "  --store PATH       the progress file (default: $TWEEKO_STORE, else\n"
         "                     $XDG_DATA_HOME/tweeko/progress.sqlite3; --headless keeps progress in\n"
         "                     memory unless given a file)\n"
         "  --seed N           the seed of the game's random numbers (same seed, store and script: same run)\n"
         "  --mute             no sound\n"
         "  --fullscreen       start in full screen (F11 switches)\n"
         "  --size WxH         the window's size (default 1280x720)\n"
         "  --assets DIR       where the art, sound and video are (default: the \"assets\" folder beside\n"
         "                     the executable, else ../share/tweeko from the executable's folder)\n"
         "  --picture-cache DIR  where the pictures' rasters are kept between runs, so that later starts\n"
         "                     copy them instead of drawing them again (default: in a window,\n"
         "                     $XDG_CACHE_HOME/tweeko/pictures; --headless keeps none unless given one)\n"
         "  --frames N         with --headless and no script: run N frames, then stop (default 600)\n"
         "  --demo             the frontend's small test scene instead of the game\n"
         "  --report-startup   print a line once the first frame is presented (headless: drawn off\n"
         "                     screen), with the milliseconds since the game began setting up\n"
         "  --report-memory    print, at the end, the bytes of pictures, video and sound decoded (peak)\n"
         "  --verbose          print the game's debug lines and the libraries' messages (a normal run\n"
         "                     prints only what needs the player's attention)\n"
         "  --version          print the version\n"
         "  --help             print this text\n"
         "Exit status: 0 when all went well, 1 at the first unmet expectation of a script, 2 for a bad\n"
         "command line or a script error, 3 when the assets folder is missing or incomplete, 4 when\n"
         "the display went away while the game ran (its progress is saved first).\n";
}

}  // namespace app
