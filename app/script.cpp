/*
 * Reads a script file whole and turns its text into a list of commands, or into the first error
 * with its line number. A line loses its comment and outer blanks and is split into words; the
 * first word picks a row of a static table, and that row's parser checks the remaining words and
 * fills the command. Parsers answer with a string: empty when the words fit, otherwise the message
 * to show. The game itself is not consulted, so a target is checked for its form here and an
 * object that does not exist goes unnoticed.
 */
#include "app/script.hpp"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "platform/common/file_descriptor.hpp"

namespace app {
namespace {

using Words = std::vector<std::string>;
// Fills the command from the words after the command's name; the error message when they do not fit.
using LineParser = std::function<std::string(const Words& words, Command& command)>;

// The number must fill the whole text: "1.5" passes, "1.5s", "+1" and "" do not. from_chars also
// accepts "inf" and "nan", which the last test turns away, so callers can compare ranges without
// meeting a NaN.
std::optional<double> parseReal(std::string_view text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int> parseWhole(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// A day of frames is more than any script needs, and keeps frame counts far inside an int.
constexpr double kLongestSeconds = 86400.0;

std::string needs(std::string_view what) { return "expected " + std::string(what); }

std::string takeTarget(const std::string& word, Target& target) {
  const auto parsed = parseTarget(word);
  if (!parsed) return fmt::format("\"{}\" is not a target (a name, a path A/B/C or @X,Y)", excerpt(word));
  target = *parsed;
  return {};
}

// A shot's name becomes a file in the shots folder: a plain name, no folders.
bool isPlainFileName(std::string_view name) {
  // The two dot names would pass the character test below, yet they stand for folders.
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    const bool ok = std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// "A to B 1.5" gives four words and 1.5 seconds, "A to B" three and the default.
std::string parseDrag(const Words& words, Command& command) {
  if (words.size() != 3 && words.size() != 4) return needs("TARGET to TARGET [SECONDS]");
  if (words[1] != "to") return needs("\"to\" between the two targets");
  if (auto problem = takeTarget(words[0], command.target); !problem.empty()) return problem;
  if (auto problem = takeTarget(words[2], command.to); !problem.empty()) return problem;
  command.seconds = kDefaultDragSeconds;
  if (words.size() == 4) {
    const auto seconds = parseReal(words[3]);
    if (!seconds || *seconds < 0.0 || *seconds > kLongestSeconds) return needs("a duration in seconds from 0 up to a day");
    command.seconds = *seconds;
  }
  return {};
}

std::string parseOneTarget(const Words& words, Command& command) {
  if (words.size() != 1) return needs("one target");
  return takeTarget(words[0], command.target);
}

std::string parseNothing(const Words& words, Command&) { return words.empty() ? std::string{} : needs("nothing more"); }

std::optional<engine::TouchPhase> phaseNamed(std::string_view name) {
  if (name == "began") return engine::TouchPhase::Began;
  if (name == "moved") return engine::TouchPhase::Moved;
  if (name == "ended") return engine::TouchPhase::Ended;
  if (name == "canceled") return engine::TouchPhase::Canceled;
  return std::nullopt;
}

std::string pointOf(const std::string& word, engine::Vec2& point) {
  Target target;
  if (auto problem = takeTarget(word, target); !problem.empty()) return problem;
  if (target.kind != Target::Kind::Point) return needs("a point @X,Y");
  point = target.point;
  return {};
}

// The events --record writes, each queued for the next frame without stepping.
std::string parseQueue(const Words& words, Command& command) {
  using Kind = platform::InputEvent::Kind;
  // The event is filled in place inside the command. The number of words is tested along with the
  // first word, so a known word with the wrong number of them falls through to a message below.
  platform::InputEvent& event = command.event;
  if (words.size() == 1 && words[0] == "back") {
    event.kind = Kind::Back;
    return {};
  }
  if (words.size() == 2 && words[0] == "wheel") {
    const auto notches = parseReal(words[1]);
    if (!notches) return needs("a number of wheel notches");
    event.kind = Kind::Wheel;
    event.notches = static_cast<float>(*notches);
    return {};
  }
  if (words.size() == 2 && words[0] == "scroll-key") {
    const auto key = platform::scrollKeyNamed(words[1]);
    if (!key) return needs("up, down, page-up, page-down, home or end");
    event.kind = Kind::ScrollKey;
    event.key = *key;
    return {};
  }
  // Takes in whatever two-word line is left, so wheel and scroll-key have to be tested before it.
  if (words.size() == 2) {
    static const std::map<std::string, Kind, std::less<>> kPointer{
        {"pointer-move", Kind::PointerMove}, {"pointer-down", Kind::PointerDown}, {"pointer-up", Kind::PointerUp}};
    const auto found = kPointer.find(words[0]);
    if (found == kPointer.end()) return needs("pointer-move, pointer-down, pointer-up, touch, wheel, scroll-key or back");
    event.kind = found->second;
    return pointOf(words[1], event.position);
  }
  if (words.size() == 4 && words[0] == "touch") {
    const auto finger = parseWhole(words[1]);
    const auto phase = phaseNamed(words[2]);
    if (!finger) return needs("a finger number from 0 up");
    if (!phase) return needs("began, moved, ended or canceled");
    event.kind = Kind::Touch;
    event.fingerId = *finger;
    event.phase = *phase;
    return pointOf(words[3], event.position);
  }
  return needs(
      "pointer-move|pointer-down|pointer-up @X,Y, touch FINGER PHASE @X,Y, wheel NOTCHES, scroll-key KEY or back");
}

// The table enters expect as ExpectKey merely to have a kind; the first word decides the real one,
// and each branch that succeeds sets it. The word count is part of the tests, so "scene" without a
// name falls to the last message.
std::string parseExpect(const Words& words, Command& command) {
  if (words.empty()) return needs("what to expect");
  const std::string& what = words[0];
  const std::size_t rest = words.size() - 1;
  if (what == "key") {
    if (rest == 2 && words[2] == "absent") {
      command.kind = Command::Kind::ExpectKeyAbsent;
      command.key = words[1];
      return {};
    }
    // The equals sign has to be a word of its own: "coins=3" is one word and is refused. A value
    // with spaces needs double quotes.
    if (rest != 3 || words[2] != "=") return needs("key KEY = VALUE or key KEY absent");
    command.kind = Command::Kind::ExpectKey;
    command.key = words[1];
    command.value = words[3];
    return {};
  }
  if (what == "scene" && rest == 1) {
    command.kind = Command::Kind::ExpectScene;
    command.value = words[1];
    return {};
  }
  if (what == "active" && rest == 1) {
    command.kind = Command::Kind::ExpectActive;
    return takeTarget(words[1], command.target);
  }
  if (what == "inactive" && rest == 1) {
    command.kind = Command::Kind::ExpectInactive;
    if (auto problem = takeTarget(words[1], command.target); !problem.empty()) return problem;
    return command.target.kind == Target::Kind::Point ? needs("a name or a path, not a point") : std::string{};
  }
  if (what == "state" && rest == 2) {
    command.kind = Command::Kind::ExpectState;
    command.value = words[2];
    return takeTarget(words[1], command.target);
  }
  if (what == "music-volume" && rest == 1) {
    const auto volume = parseReal(words[1]);
    if (!volume) return needs("a volume from 0 to 1");
    command.kind = Command::Kind::ExpectMusicVolume;
    command.number = static_cast<float>(*volume);
    return {};
  }
  if (what == "quit" && rest == 0) {
    command.kind = Command::Kind::ExpectQuit;
    return {};
  }
  if (what == "link" && rest == 1) {
    command.kind = Command::Kind::ExpectLink;
    command.value = words[1];
    return {};
  }
  return needs("key, scene, active, inactive, state, music-volume, quit or link, with their words");
}

struct CommandForm {
  Command::Kind kind;
  LineParser parse;
};

// Built on the first call and shared afterwards. A new command needs a row here, a kind, and a
// case in the runner that carries it out.
const std::map<std::string, CommandForm, std::less<>>& commandTable() {
  static const std::map<std::string, CommandForm, std::less<>> kTable{
      {"wait",
       {Command::Kind::Wait,
        [](const Words& words, Command& command) -> std::string {
          const auto seconds = words.size() == 1 ? parseReal(words[0]) : std::nullopt;
          if (!seconds || *seconds < 0.0 || *seconds > kLongestSeconds) return needs("seconds from 0 up to a day");
          command.seconds = *seconds;
          return {};
        }}},
      {"frames",
       {Command::Kind::Frames,
        [](const Words& words, Command& command) -> std::string {
          const auto count = words.size() == 1 ? parseWhole(words[0]) : std::nullopt;
          if (!count) return needs("a number of frames from 0 up");
          command.count = *count;
          return {};
        }}},
      {"tap", {Command::Kind::Tap, parseOneTarget}},
      {"press", {Command::Kind::Press, parseOneTarget}},
      {"move", {Command::Kind::Move, parseOneTarget}},
      {"release", {Command::Kind::Release, parseNothing}},
      {"drag", {Command::Kind::Drag, parseDrag}},
      {"touch-drag", {Command::Kind::TouchDrag, parseDrag}},
      {"back", {Command::Kind::Back, parseNothing}},
      {"solve", {Command::Kind::Solve, parseNothing}},
      {"queue", {Command::Kind::Queue, parseQueue}},
      {"expect", {Command::Kind::ExpectKey, parseExpect}},
      {"shot",
       {Command::Kind::Shot,
        [](const Words& words, Command& command) -> std::string {
          if (words.size() != 1 || !isPlainFileName(words[0])) return needs("a plain name of letters, digits, - _ .");
          command.value = words[0];
          return {};
        }}},
      {"dump", {Command::Kind::Dump, parseNothing}},
  };
  return kTable;
}

// The line without its comment; a "#" inside double quotes is kept.
std::string_view withoutComment(std::string_view line) {
  // Each double quote flips the state: in key a = "#1" # note, the first # lies inside quotes and
  // stays, the second cuts the line.
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted) return line.substr(0, i);
  }
  return line;
}

// The carriage return counts as blank so that lines ending in CR LF read like those ending in LF.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Reads what is left of the open file, up to one byte more than a script may hold.
std::optional<std::string> readUpToLimit(int fd) {
  std::string text;
  char chunk[65536];
  // The loop ends once the text is past the limit, so a file that keeps growing cannot be read
  // without end. The result may therefore be too long, and the caller has to measure it.
  while (text.size() <= kLargestScriptBytes) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    // A signal can interrupt a read before it delivers bytes; that is no failure, so the read is
    // tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return text;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  return text;
}

ScriptFile cannotRun(std::string problem) { return {std::nullopt, std::move(problem)}; }

}  // namespace

// Opens the file first and then asks the descriptor, not the name, what it is, so the checks and
// the read concern the same file even if the name is replaced meanwhile. An empty file succeeds
// with an empty text; on failure there is no text at all.
ScriptFile readScriptFile(const std::filesystem::path& file) {
  // Without waiting: a pipe or a device at the name is refused, never read until it ends.
  const platform::FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid()) return cannotRun(std::strerror(errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return cannotRun(std::strerror(errno));
  if (S_ISDIR(info.st_mode)) return cannotRun("it is a folder");
  if (!S_ISREG(info.st_mode)) return cannotRun("it is not a regular file");
  const std::string limit = fmt::format("it is larger than {} bytes", kLargestScriptBytes);
  // Refuses a large file before reading any of it. The size test after the read is still needed,
  // since the file may grow between the two.
  if (static_cast<std::uintmax_t>(info.st_size) > kLargestScriptBytes) return cannotRun(limit);
  std::optional<std::string> text = readUpToLimit(fd.get());
  if (!text) return cannotRun(std::strerror(errno));
  if (text->size() > kLargestScriptBytes) return cannotRun(limit);
  if (text->find('\0') != std::string::npos) return cannotRun("it is not text (it holds zero bytes)");
  return {std::move(text), {}};
}

std::string excerpt(std::string_view text) {
  if (text.size() <= kQuotedCharacters) return std::string(text);
  // The limit counts bytes. If a two-byte character fills bytes 79 and 80, text[80] is its
  // continuation byte, end steps back to 79 and 79 bytes are kept. Reading text[end] is in range
  // because the text is longer than the limit.
  std::size_t end = kQuotedCharacters;
  // Back to the first byte of a character: UTF-8's continuation bytes are 10xxxxxx.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  std::string shortened(text.substr(0, end));
  shortened += "...";
  return shortened;
}

// A quote opens a word only at the word's start: "two words" is one word, while a"b c is split at
// the space. An empty pair of quotes gives an empty word, which lets a script expect an empty
// value.
std::optional<std::vector<std::string>> splitWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    if (line[i] == '"') {
      const std::size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      words.emplace_back(line.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    const std::size_t end = line.find_first_of(" \t\r", i);
    words.emplace_back(line.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
    i = end == std::string_view::npos ? line.size() : end;
  }
  return words;
}

// Decides the kind by form alone: a leading @ means a point, a slash means a path, anything else a
// name. A word starting with @ that is not a valid point is refused, not taken as a name.
std::optional<Target> parseTarget(std::string_view word) {
  if (word.empty()) return std::nullopt;
  Target target;
  target.text = std::string(word);
  if (word.front() == '@') {
    const std::size_t comma = word.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    // For "@960,540" the comma is at 4, so x is the three characters from 1 and y the rest after
    // the comma. A second comma ends up in y and makes it fail.
    const auto x = parseReal(word.substr(1, comma - 1));
    const auto y = parseReal(word.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    target.kind = Target::Kind::Point;
    target.point = {static_cast<float>(*x), static_cast<float>(*y)};
    return target;
  }
  std::size_t start = 0;
  // Less-or-equal, so that a trailing slash is noticed: for "A/" start becomes 2, the size, and
  // one more round finds an empty name and refuses the word.
  while (start <= word.size()) {
    const std::size_t slash = word.find('/', start);
    const std::string_view name = word.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (name.empty()) return std::nullopt;
    target.names.emplace_back(name);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  target.kind = target.names.size() > 1 ? Target::Kind::Path : Target::Kind::Name;
  return target;
}

// Stops at the first wrong line and returns the commands read so far together with the error, so
// callers must look at the error before running them.
ParsedScript parseScript(std::string_view text) {
  ParsedScript script;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string_view raw = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? text.size() : end + 1;
    ++lineNumber;
    const std::string_view line = trimmed(withoutComment(raw));
    const auto fail = [&](std::string message) {
      script.error = ScriptError{lineNumber, excerpt(line), std::move(message)};
      return script;
    };
    if (raw.size() > kLongestScriptLine) {
      return fail(fmt::format("the line is longer than {} characters", kLongestScriptLine));
    }
    if (line.empty()) continue;
    const auto words = splitWords(line);
    if (!words) return fail("a double quote is not closed");
    const auto form = commandTable().find((*words)[0]);
    if (form == commandTable().end()) return fail(fmt::format("unknown command \"{}\"", excerpt((*words)[0])));
    Command command;
    // The kind goes in before the parser runs, because parseExpect overwrites it.
    command.kind = form->second.kind;
    command.line = lineNumber;
    command.text = std::string(line);
    const Words rest(words->begin() + 1, words->end());
    if (std::string problem = form->second.parse(rest, command); !problem.empty()) return fail(std::move(problem));
    script.commands.push_back(std::move(command));
  }
  return script;
}

}  // namespace app
