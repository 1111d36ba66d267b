/*
 * Checks where the progress store file is placed. The --store option comes first, then
 * TWEEKO_STORE, then XDG_DATA_HOME, then HOME, and an empty or missing one gives way to the next.
 * The table test passes its environment in as a lookup function and so depends on no real
 * variables, while the command line test goes through argv.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/store_location.hpp"

namespace {

using Environment = std::map<std::string, std::string, std::less<>>;

struct LocationCase {
  const char* name;
  std::vector<std::string_view> args;
  Environment environment;
  std::optional<std::string> expected;
};

TEST(StoreLocation, TheFirstPlaceGivenWins) {
  const Environment home = {{"HOME", "/home/ana"}};
  const Environment everything = {
      {"HOME", "/home/ana"}, {"XDG_DATA_HOME", "/data"}, {"TWEEKO_STORE", "/env/progress.sqlite3"}};
  // A relative path is taken as given from --store but refused from XDG_DATA_HOME and HOME. When
  // the option is repeated the last one counts, so "--store /a --store=/b" gives /b.
  const std::vector<LocationCase> cases = {
      {"home", {}, home, "/home/ana/.local/share/tweeko/progress.sqlite3"},
      {"data home", {}, {{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "/data"}}, "/data/tweeko/progress.sqlite3"},
      {"empty data home", {}, {{"HOME", "/home/ana"}, {"XDG_DATA_HOME", ""}},
       "/home/ana/.local/share/tweeko/progress.sqlite3"},
      {"relative data home", {}, {{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "data"}},
       "/home/ana/.local/share/tweeko/progress.sqlite3"},
      {"environment", {}, everything, "/env/progress.sqlite3"},
      {"empty environment", {}, {{"HOME", "/home/ana"}, {"TWEEKO_STORE", ""}},
       "/home/ana/.local/share/tweeko/progress.sqlite3"},
      {"option", {"--store", "/opt/p.sqlite3"}, everything, "/opt/p.sqlite3"},
      {"joined option", {"--fullscreen", "--store=relative/p.sqlite3"}, everything, "relative/p.sqlite3"},
      {"last option", {"--store", "/a", "--store=/b"}, everything, "/b"},
      {"option without a path", {"--store"}, everything, "/env/progress.sqlite3"},
      {"option with an empty path", {"--store="}, home, "/home/ana/.local/share/tweeko/progress.sqlite3"},
      {"other options only", {"--storey", "/x"}, home, "/home/ana/.local/share/tweeko/progress.sqlite3"},
      {"nowhere", {}, {}, std::nullopt},
      {"relative home", {}, {{"HOME", "ana"}}, std::nullopt},
  };
  for (const LocationCase& c : cases) {
    SCOPED_TRACE(c.name);
    // An absent name gives nullopt and an empty value an empty string, so the resolver can be
    // tested with both.
    const auto lookup = [&c](std::string_view name) -> std::optional<std::string> {
      const auto found = c.environment.find(name);
      if (found == c.environment.end()) return std::nullopt;
      return found->second;
    };
    const std::optional<std::filesystem::path> path = platform::resolveStorePath(c.args, lookup);
    const std::optional<std::string> got = path ? std::optional<std::string>(path->string()) : std::nullopt;
    EXPECT_EQ(got, c.expected);
  }
}

TEST(StoreLocation, TheCommandLineSkipsTheProgramName) {
  const char* argv[] = {"--store", "/from/argv"};
  // Here "--store" sits in the program's place and is skipped, which leaves "/from/argv" without
  // an option. What comes back instead depends on the real environment, so the test only rules
  // this path out.
  EXPECT_NE(platform::storePathFromCommandLine(2, argv), std::filesystem::path("/from/argv"))
      << "the first argument is the program, whatever it is called";
  const char* withOption[] = {"tweeko", "--store", "/from/argv"};
  EXPECT_EQ(platform::storePathFromCommandLine(3, withOption), std::filesystem::path("/from/argv"));
}

}  // namespace
