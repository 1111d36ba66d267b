// A first launch on a nearly full disk: a file system of its own with about 150 KB free, too
// little for the log of changes, then 300 taps, a commit each. Every key the launch set is saved
// all the same, straight into the rows, and no part of a log is left eating the space.

#include <sstream>

#include "tests/platform/store/store_test_support.hpp"

namespace {

using store_test::ChildProcess;
using store_test::TempDir;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

TEST(SqliteProgressStoreSmallDisk, AFirstLaunchOnANearlyFullDiskKeepsEveryKey) {
  const TempDir dir;
  const fs::path disk = dir / "disk";
  fs::create_directory(disk);
  const fs::path file = disk / "progress.sqlite3";
  ChildProcess child({store_test::childProgram(), "small-disk", disk.string(), "176", "first-launch", file.string()});
  std::map<std::string, std::string> found;
  std::string changes;
  bool done = false;
  while (const std::optional<std::string> line = child.readLine(Clock::now() + std::chrono::seconds(60))) {
    if (line->starts_with("skip ")) GTEST_SKIP() << "no small file system here: " << line->substr(5);
    if (*line == "done") {
      done = true;
      break;
    }
    std::istringstream words(*line);
    std::string word;
    std::string key;
    std::string value;
    if (words >> word >> key >> value && word == "key") found[key] = value;
    if (word == "changes") changes = key;
  }
  ASSERT_TRUE(done);
  const std::map<std::string, std::string> expected = {
      {"SomeThingHappend", "YES"}, {"FirstTime", "YES"}, {"PannelNO", "0"},   {"Pannelscreens", "0"},
      {"moviescreen", "0"},        {"DL", "Mipa"},       {"VORPNAME", "NONE"}, {"CHARRESET", "YES"},
      {"AA", "JP"},                {"GOINGHOME", "NO"},  {"CLICKEDOBJ", "Cake"}, {"0", "300"},
      {"ZERO", "YES"},             {"Shuffleing", "YES"},
  };
  EXPECT_EQ(found, expected);
  EXPECT_TRUE(changes == "none" || changes == "262144") << "a log is whole or not there: " << changes;
}

// A disk that fills up while the game plays: the frames wait in memory while nothing can be
// written and land, every one, as soon as there is room again.
TEST(SqliteProgressStoreSmallDisk, FramesThatFindTheDiskFullLandOnceThereIsRoom) {
  const TempDir dir;
  const fs::path disk = dir / "disk";
  fs::create_directory(disk);
  const fs::path file = disk / "progress.sqlite3";
  ChildProcess child({store_test::childProgram(), "small-disk", disk.string(), "1024", "crowded", file.string()});
  std::vector<std::string> lines;
  while (const std::optional<std::string> line = child.readLine(Clock::now() + std::chrono::seconds(60))) {
    if (line->starts_with("skip ")) GTEST_SKIP() << "no small file system here: " << line->substr(5);
    if (*line == "done") break;
    lines.push_back(*line);
  }
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0], "crowded 42 of 42") << "the disk was full";
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "freed 42 of 42") << "every frame landed once there was room";
  EXPECT_EQ(lines.size(), 2u + 42u) << "every key is there after a restart";
}

}  // namespace
