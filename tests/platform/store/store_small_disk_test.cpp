// A first launch on a nearly full disk: a file system of its own with about 150 KB free, too
// little for the log of changes, then 300 taps, a commit each. Every key the launch set is saved
// all the same, straight into the rows, and no part of a log is left eating the space. With room
// for the short log but not the long one, the log is the short one.

#include <map>
#include <sstream>
#include <string>

#include "platform/store/change_log.hpp"
#include "tests/platform/store/store_test_support.hpp"

namespace {

using platform::ChangeLog;
using store_test::ChildProcess;
using store_test::TempDir;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What a first launch on a file system of its own of `kilobytes` finds once it has started again:
// every key (as text) and the length of its log of changes ("none" without one).
struct FirstLaunch {
  std::string skipped;  // why, when no such file system can be had here
  bool done = false;
  std::map<std::string, std::string> found;
  std::string changes;
};
FirstLaunch firstLaunchOn(const TempDir& dir, const char* kilobytes) {
  const fs::path disk = dir / "disk";
  fs::create_directory(disk);
  const fs::path file = disk / "progress.sqlite3";
  ChildProcess child({store_test::childProgram(), "small-disk", disk.string(), kilobytes, "first-launch", file.string()});
  FirstLaunch launch;
  while (const std::optional<std::string> line = child.readLine(Clock::now() + std::chrono::seconds(60))) {
    if (line->starts_with("skip ")) {
      launch.skipped = line->substr(5);
      break;
    }
    if (*line == "done") {
      launch.done = true;
      break;
    }
    std::istringstream words(*line);
    std::string word;
    std::string key;
    std::string value;
    if (words >> word >> key >> value && word == "key") launch.found[key] = value;
    if (word == "changes") launch.changes = key;
  }
  return launch;
}

const std::map<std::string, std::string> kFirstLaunchKeys = {
    {"SomeThingHappend", "YES"}, {"FirstTime", "YES"}, {"PannelNO", "0"},   {"Pannelscreens", "0"},
    {"moviescreen", "0"},        {"DL", "Mipa"},       {"VORPNAME", "NONE"}, {"CHARRESET", "YES"},
    {"AA", "JP"},                {"GOINGHOME", "NO"},  {"CLICKEDOBJ", "Cake"}, {"0", "300"},
    {"ZERO", "YES"},             {"Shuffleing", "YES"},
};

TEST(SqliteProgressStoreSmallDisk, AFirstLaunchOnANearlyFullDiskKeepsEveryKey) {
  const TempDir dir;
  const FirstLaunch launch = firstLaunchOn(dir, "176");
  if (!launch.skipped.empty()) GTEST_SKIP() << "no small file system here: " << launch.skipped;
  ASSERT_TRUE(launch.done);
  const std::map<std::string, std::string>& found = launch.found;
  const std::string& changes = launch.changes;
  const std::map<std::string, std::string> expected = kFirstLaunchKeys;
  EXPECT_EQ(found, expected);
  EXPECT_TRUE(changes == "none" || changes == "262144") << "a log is whole or not there: " << changes;
}

// About 600 KB free: room for the short log (256 KiB) but not for the long one (1 MiB), which is
// given back; the log is the short one, whole, and every key is saved through it.
TEST(SqliteProgressStoreSmallDisk, ADiskWithoutRoomForTheLongLogKeepsTheShortOne) {
  const TempDir dir;
  const FirstLaunch launch = firstLaunchOn(dir, "600");
  if (!launch.skipped.empty()) GTEST_SKIP() << "no small file system here: " << launch.skipped;
  ASSERT_TRUE(launch.done);
  EXPECT_EQ(launch.found, kFirstLaunchKeys);
  EXPECT_EQ(launch.changes, std::to_string(ChangeLog::kShortBlocks * ChangeLog::kBlockSize));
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
