// The power cut at any change the store makes to its files, while it starts, saves frames of
// random writes or closes: every start after it finds a sound store holding a whole prefix of
// the frames, every frame it reported saved among them, and no key holding a value that was
// never written whole.

#include "platform/store/sqlite_progress_store.hpp"
#include "tests/platform/store/power_cut_vfs.hpp"
#include "tests/platform/store/random_frames.hpp"
#include "tests/platform/store/store_inspection.hpp"
#include "tests/platform/store/store_test_support.hpp"

namespace {

using platform::SqliteProgressStore;
using store_test::LogCapture;
using store_test::PowerCutVfs;
using store_test::TempDir;

namespace fs = std::filesystem;

// TWEEKO_POWER_CUTS sets the number of cuts (the long run asks for more).
int powerCuts() {
  constexpr int kNormalSuite = 200;
  const char* text = std::getenv("TWEEKO_POWER_CUTS");
  const int wanted = text ? std::atoi(text) : 0;
  return wanted > 0 ? wanted : kNormalSuite;
}

// The differences between what the store holds and what it should, one line each.
std::vector<std::string> differences(const engine::StoreMap& held, const engine::StoreMap& wanted) {
  std::vector<std::string> lines;
  for (const auto& [key, value] : wanted) {
    const engine::StoreValue* found = held.find(key);
    if (!found) lines.push_back("missing: " + key.substr(0, 40));
    else if (!engine::sameStoreValue(*found, value)) lines.push_back("wrong value: " + key.substr(0, 40));
  }
  for (const auto& [key, value] : held) {
    if (!wanted.contains(key)) lines.push_back("never written: " + key.substr(0, 40));
  }
  return lines;
}

// Where the power went in a run.
enum class CutPhase { Starting, Saving, Closing, NotBeforeTheCheck };

TEST(SqliteProgressStorePowerCut, EveryStartAfterAPowerCutFindsAWholePrefixOfTheFrames) {
  const TempDir dir;
  const int cuts = powerCuts();
  const std::uint64_t seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 random(seed);
  // Most cuts land among the changes of a run's frames; on a new file, and in one run in five,
  // among the first few, where a start creates its file or a run's first frames are saved.
  std::uniform_int_distribution<std::uint64_t> cutWhileSaving(1, 1500);
  std::uniform_int_distribution<std::uint64_t> cutEarly(1, 30);
  constexpr int kCutsPerFile = 25;  // then a new file, so that creating one is cut short too
  constexpr int kFramesPerRun = 60;

  PowerCutVfs vfs;
  fs::path file;
  std::int64_t held = 0;
  std::unique_ptr<random_frames::Expected> expected;
  std::uint64_t fileSeed = 0;
  std::map<CutPhase, int> tally;
  for (int run = 0; run < cuts; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    if (run % kCutsPerFile == 0) {
      file = dir / ("store-" + std::to_string(run)) / "progress.sqlite3";
      held = 0;
      fileSeed = seed + static_cast<std::uint64_t>(run);
      expected = std::make_unique<random_frames::Expected>(fileSeed);
    }
    const bool early = run % kCutsPerFile == 0 || random() % 5 == 0;
    const auto disk = random() % 2 == 0 ? PowerCutVfs::Disk::DropsUnsynced : PowerCutVfs::Disk::KeepsSome;
    std::int64_t reported = held;
    CutPhase phase = CutPhase::NotBeforeTheCheck;
    {
      const LogCapture quiet;  // failing writes after the cut are logged, as they should be
      vfs.cutAt(early ? cutEarly(random) : cutWhileSaving(random));
      {
        SqliteProgressStore store(file);
        if (vfs.cut()) phase = CutPhase::Starting;
        std::int64_t frame = held;
        for (int i = 0; i < kFramesPerRun && !vfs.cut(); ++i) {
          random_frames::writeFrame(store, fileSeed, ++frame);
          store.endFrame();
          if (i % 8 == 7) store.flush();
        }
        store.flush();
        if (vfs.cut() && phase == CutPhase::NotBeforeTheCheck) phase = CutPhase::Saving;
        reported = held + static_cast<std::int64_t>(store.committedFrames());
      }
      if (vfs.cut() && phase == CutPhase::NotBeforeTheCheck) phase = CutPhase::Closing;
      ++tally[phase];
      vfs.cutPower(file, disk, random);
    }

    {
      const LogCapture log;
      SqliteProgressStore store(file);
      ASSERT_TRUE(store.persistent());
      ASSERT_TRUE(log.lines().empty()) << "the file was not sound: " << log.lines().front();
      ASSERT_EQ(store_test::queryWhileOpen(file, "PRAGMA quick_check"), "ok");
      const std::int64_t frame = store.getInt(random_frames::kFrameKey);
      ASSERT_GE(frame, reported) << "a frame reported saved is missing";
      ASSERT_GE(frame, held) << "frames of an earlier run were lost";
      const engine::StoreMap& wanted = expected->through(frame);
      const std::vector<std::string> wrong = differences(random_frames::heldKeys(store), wanted);
      ASSERT_TRUE(wrong.empty()) << "not the store of frame " << frame << ": " << wrong.front();
      ASSERT_EQ(store_test::queryWhileOpen(file, "SELECT count(*) FROM progress"), std::to_string(wanted.size()));
      held = frame;
      // Half the time the power goes as this check closes, so that the next start meets the log.
      if (random() % 2 == 0) vfs.cutAt(1);
    }
    vfs.cutPower(file, PowerCutVfs::Disk::DropsUnsynced, random);
  }
  std::printf("power cuts survived: %d (%d while starting, %d while saving, %d while closing, %d only as the "
              "check closed), nothing lost\n",
              cuts, tally[CutPhase::Starting], tally[CutPhase::Saving], tally[CutPhase::Closing],
              tally[CutPhase::NotBeforeTheCheck]);
}

}  // namespace
