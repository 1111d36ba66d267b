#include <map>
#include <random>
#include <sstream>

#include "platform/store/sqlite_progress_store.hpp"
#include "tests/platform/store/crash_frames.hpp"
#include "tests/platform/store/store_test_support.hpp"

namespace {

using platform::SqliteProgressStore;
using store_test::ChildProcess;
using store_test::LogCapture;
using store_test::TempDir;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A longer run sets TWEEKO_KILL_ITERATIONS (1000 for a soak); the normal suite stays short.
int killIterations() {
  constexpr int kDefault = 60;
  const char* text = std::getenv("TWEEKO_KILL_ITERATIONS");
  const int wanted = text ? std::atoi(text) : 0;
  return wanted > 0 ? wanted : kDefault;
}

// The frames up to this number are on disk, as the child last said (0 before it said anything).
std::int64_t lastReportedFrame(ChildProcess& child, Clock::time_point until, std::int64_t reported) {
  while (const std::optional<std::string> line = child.readLine(until)) {
    constexpr std::string_view kPrefix = "committed ";
    if (line->starts_with(kPrefix)) reported = std::stoll(line->substr(kPrefix.size()));
  }
  return reported;
}

// Killed at any moment, the store holds every frame it reported committed and never part of one.
TEST(SqliteProgressStoreCrash, AKilledGameLeavesAWholeNumberOfFrames) {
  const TempDir dir;
  const int iterations = killIterations();
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killAfterMs(0, 40);
  constexpr int kRunsPerFile = 10;  // then a new file, so that creating one is interrupted too

  fs::path file;
  std::int32_t held = 0;
  for (int run = 0; run < iterations; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    if (run % kRunsPerFile == 0) {
      file = dir / ("store-" + std::to_string(run)) / "progress.sqlite3";
      held = 0;
    }
    std::int64_t reported = 0;
    {
      ChildProcess child({store_test::childProgram(), "frames", file.string()});
      reported = lastReportedFrame(child, Clock::now() + milliseconds(killAfterMs(random)), reported);
      child.kill();
      reported = lastReportedFrame(child, Clock::now() + milliseconds(1000), reported);
    }
    if (fs::exists(file)) {
      ASSERT_EQ(store_test::querySql(file, "PRAGMA quick_check"), "ok");
    }

    const LogCapture log;
    const SqliteProgressStore store(file);
    const std::optional<std::int32_t> frame = crash_frames::frameHeld(store);
    ASSERT_TRUE(frame.has_value()) << "the file holds part of a frame";
    ASSERT_GE(*frame, reported) << "a frame reported committed is missing";
    ASSERT_GE(*frame, held) << "frames of an earlier run were lost";
    ASSERT_TRUE(log.lines().empty()) << "the file was not sound: " << log.lines().front();
    held = *frame;
  }
}

// Writes of a frame that never ended are not on disk: the frame is one unit.
TEST(SqliteProgressStoreCrash, TheWritesOfAnUnfinishedFrameAreNotSaved) {
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  {
    ChildProcess child({store_test::childProgram(), "unfinished", file.string()});
    ASSERT_EQ(child.readLine(Clock::now() + std::chrono::seconds(30)), "ready");
  }
  const SqliteProgressStore store(file);
  EXPECT_EQ(crash_frames::frameHeld(store), 1);
}

// One "PHASE key=value …" line of the disk-full child.
struct Phase {
  std::map<std::string, std::string> values;
  [[nodiscard]] std::uint64_t number(const std::string& key) const { return std::stoull(values.at(key)); }
};

std::map<std::string, Phase> readPhases(ChildProcess& child) {
  std::map<std::string, Phase> phases;
  while (const std::optional<std::string> line = child.readLine(Clock::now() + std::chrono::seconds(60))) {
    std::istringstream words(*line);
    std::string name;
    std::string word;
    words >> name;
    Phase& phase = phases[name];
    while (words >> word) {
      const std::size_t equals = word.find('=');
      if (equals != std::string::npos) phase.values[word.substr(0, equals)] = word.substr(equals + 1);
    }
  }
  return phases;
}

// While the file may not grow, every commit fails: the game reads what it wrote, one line is
// logged for the whole stretch, and nothing is reported saved. Once it may grow again, the
// waiting frames are saved with the next one and nothing is lost.
TEST(SqliteProgressStoreCrash, AFullDiskDelaysSavingAndLosesNothing) {
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  std::map<std::string, Phase> phases;
  {
    ChildProcess child({store_test::childProgram(), "disk-full", file.string()});
    phases = readPhases(child);
    const int status = child.wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  ASSERT_EQ(phases.size(), 5u);
  for (const auto& [name, phase] : phases) EXPECT_EQ(phase.values.at("reads"), "ok") << name;

  EXPECT_EQ(phases["saved"].number("committed"), 1u);
  EXPECT_EQ(phases["saved"].number("lines"), 0u);
  EXPECT_EQ(phases["full"].number("ended"), 4u);
  EXPECT_EQ(phases["full"].number("committed"), 1u);
  EXPECT_EQ(phases["full"].number("lines"), 1u) << "one line for three failed frames";
  EXPECT_EQ(phases["freed"].number("committed"), 5u);
  EXPECT_EQ(phases["freed"].number("lines"), 1u);
  EXPECT_EQ(phases["full-again"].number("committed"), 5u);
  EXPECT_EQ(phases["full-again"].number("lines"), 2u) << "a new stretch of failures logs again";
  EXPECT_EQ(phases["freed-again"].number("committed"), 7u);

  EXPECT_EQ(store_test::querySql(file, "PRAGMA quick_check"), "ok");
  const LogCapture log;
  const SqliteProgressStore store(file);
  for (int frame = 1; frame <= 7; ++frame) {
    EXPECT_EQ(store.getString("big." + std::to_string(frame)), crash_frames::bigValue(frame)) << frame;
  }
  EXPECT_EQ(store.getInt("counter"), 7);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
