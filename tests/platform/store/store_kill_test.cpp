// The game killed at any moment while it saves frames of random writes: every start after it
// finds a sound store holding a whole prefix of the frames, every frame it reported saved among
// them, and not one key holding a value that was never written whole.

#include <random>

#include "tests/platform/store/random_frames.hpp"
#include "tests/platform/store/store_test_support.hpp"

namespace {

using store_test::ChildProcess;
using store_test::TempDir;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// TWEEKO_KILL_RUNS sets the number of kills (the long run asks for 1000).
int killRuns() {
  constexpr int kNormalSuite = 300;
  const char* text = std::getenv("TWEEKO_KILL_RUNS");
  const int wanted = text ? std::atoi(text) : 0;
  return wanted > 0 ? wanted : kNormalSuite;
}

// The highest frame the child said was on disk, reading until the deadline.
std::int64_t reportedUntil(ChildProcess& child, Clock::time_point deadline, std::int64_t reported, bool& consistent) {
  while (const std::optional<std::string> line = child.readLine(deadline)) {
    constexpr std::string_view kCommitted = "committed ";
    if (line->starts_with(kCommitted)) reported = std::max<std::int64_t>(reported, std::stoll(line->substr(kCommitted.size())));
    if (*line == "inconsistent") consistent = false;
  }
  return reported;
}

// What the check child found on opening the store.
struct Found {
  std::vector<std::string> logLines;
  std::string quickCheck;
  std::string rows;
  std::int64_t frame = 0;  // what its frame key says
  std::map<std::size_t, std::uint64_t> fingerprints;  // by index into the pool (kFrameKey last)
  bool done = false;
};

Found openAndLook(const fs::path& file) {
  ChildProcess child({store_test::childProgram(), "check", file.string()});
  Found found;
  while (const std::optional<std::string> line = child.readLine(Clock::now() + std::chrono::seconds(60))) {
    if (*line == "done") {
      found.done = true;
      break;
    }
    const std::size_t space = line->find(' ');
    const std::string word = line->substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : line->substr(space + 1);
    if (word == "log") found.logLines.push_back(rest);
    if (word == "quick_check") found.quickCheck = rest;
    if (word == "rows") found.rows = rest;
    if (word == "frame") found.frame = std::stoll(rest);
    if (word == "key") {
      const std::size_t gap = rest.find(' ');
      found.fingerprints[std::stoul(rest.substr(0, gap))] = std::stoull(rest.substr(gap + 1));
    }
  }
  return found;
}

std::map<std::size_t, std::uint64_t> fingerprintsOf(const engine::StoreMap& expected) {
  std::vector<std::string> keys = random_frames::keyPool();
  keys.emplace_back(random_frames::kFrameKey);
  std::map<std::size_t, std::uint64_t> prints;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (const engine::StoreValue* value = expected.find(keys[i])) prints[i] = random_frames::fingerprint(*value);
  }
  return prints;
}

TEST(SqliteProgressStoreKill, EveryStartAfterAKillFindsAWholePrefixOfTheFrames) {
  const TempDir dir;
  const int runs = killRuns();
  const std::uint64_t seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<int> killAfterMs(0, 40);
  constexpr int kRunsPerFile = 25;  // then a new file, so that creating one is cut short too

  fs::path file;
  std::int64_t held = 0;
  std::unique_ptr<random_frames::Expected> expected;
  int survived = 0;
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    if (run % kRunsPerFile == 0) {
      file = dir / ("store-" + std::to_string(run)) / "progress.sqlite3";
      held = 0;
      expected = std::make_unique<random_frames::Expected>(seed + static_cast<std::uint64_t>(run));
    }
    const std::uint64_t fileSeed = seed + static_cast<std::uint64_t>(run - run % kRunsPerFile);
    std::int64_t reported = held;
    bool consistent = true;
    {
      ChildProcess child({store_test::childProgram(), "random", file.string(), std::to_string(fileSeed),
                          std::to_string(held)});
      reported = reportedUntil(child, Clock::now() + milliseconds(killAfterMs(random)), reported, consistent);
      child.kill();
      reported = reportedUntil(child, Clock::now() + milliseconds(1000), reported, consistent);
    }
    ASSERT_TRUE(consistent) << "the writer found another frame than the last check";

    const Found found = openAndLook(file);
    ASSERT_TRUE(found.done) << "the store did not open";
    ASSERT_TRUE(found.logLines.empty()) << "the file was not sound: " << found.logLines.front();
    ASSERT_EQ(found.quickCheck, "ok");
    const std::int64_t frame = found.frame;
    ASSERT_GE(frame, reported) << "a frame reported saved is missing";
    ASSERT_GE(frame, held) << "frames of an earlier run were lost";
    const engine::StoreMap& wanted = expected->through(frame);
    ASSERT_EQ(found.rows, std::to_string(wanted.size())) << "keys that no frame left";
    ASSERT_EQ(found.fingerprints, fingerprintsOf(wanted)) << "not the store of frame " << frame;
    held = frame;
    ++survived;
  }
  RecordProperty("kills_survived", survived);
  std::printf("kills survived: %d of %d, nothing lost\n", survived, runs);
}

}  // namespace
