#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"
#include "platform/sdl/sdl_input.hpp"

namespace app {

// What a script points at: an active object by its name, by a path of names ("Home/Episodes/BA",
// the object's own name last, its parents before it), or a point of the 1920 x 1080 screen
// ("@X,Y", origin bottom-left as everywhere in the game).
struct Target {
  enum class Kind { Name, Path, Point };
  Kind kind = Kind::Name;
  std::string text;                // as written
  std::vector<std::string> names;  // a path's names, outermost first; a name's one name
  engine::Vec2 point;
};

// One line of a script. The fields a command does not use stay at their defaults.
struct Command {
  enum class Kind {
    Wait,
    Frames,
    Tap,
    Press,
    Release,
    Move,
    Drag,
    TouchDrag,
    Back,
    Solve,
    Queue,
    ExpectKey,
    ExpectKeyAbsent,
    ExpectScene,
    ExpectActive,
    ExpectInactive,
    ExpectState,
    ExpectMusicVolume,
    ExpectQuit,
    ExpectLink,
    Shot,
    Dump,
  };
  Kind kind = Kind::Dump;
  int line = 0;
  std::string text;  // the line as written, without its comment

  Target target;
  Target to;
  double seconds = 0.0;
  int count = 0;
  std::string key;    // a store key
  std::string value;  // a store value, a scene, a state, a link, a shot's name
  float number = 0.0f;
  platform::InputEvent event;  // a queued event
};

struct ScriptError {
  int line = 0;
  std::string text;  // an excerpt of the line
  std::string message;
};

struct ParsedScript {
  std::vector<Command> commands;
  std::optional<ScriptError> error;  // the first line that is wrong; the commands are then incomplete
};

// A script is a text file of a sane size, read whole before it runs.
inline constexpr std::size_t kLargestScriptBytes = std::size_t{1} << 20;
inline constexpr std::size_t kLongestScriptLine = 4096;
// An error message quotes no more of a line, or of a word, than this.
inline constexpr std::size_t kQuotedCharacters = 80;

// The text of a script file, or why it cannot be run (it is missing, a folder, a device or a
// pipe, larger than kLargestScriptBytes, or not text).
struct ScriptFile {
  std::optional<std::string> text;
  std::string problem;
};

[[nodiscard]] ScriptFile readScriptFile(const std::filesystem::path& file);

// At most the first kQuotedCharacters of the text (never cutting a character of UTF-8 in two),
// with "..." when something was left out.
[[nodiscard]] std::string excerpt(std::string_view text);

// Seconds a drag takes when its line does not say.
inline constexpr double kDefaultDragSeconds = 0.5;

[[nodiscard]] ParsedScript parseScript(std::string_view text);

// Splits a line into words; a word in double quotes may hold spaces and "#". Nothing when a
// quote is not closed.
[[nodiscard]] std::optional<std::vector<std::string>> splitWords(std::string_view line);

[[nodiscard]] std::optional<Target> parseTarget(std::string_view word);

}  // namespace app
