// A disk that fails: one I/O error at the first operation of a run, then at the second, and so
// on until a run meets none; and a disk that fills up at each of those points, until space is
// freed. Every time: nothing crashes, what was saved before is intact, the game reads back
// everything it wrote, the file is never taken for damaged, and once the disk works again the
// writes land.

#include <bit>
#include <limits>

#include "platform/store/sqlite_progress_store.hpp"
#include "tests/platform/store/fault_vfs.hpp"
#include "tests/platform/store/store_inspection.hpp"
#include "tests/platform/store/store_test_support.hpp"

namespace {

using platform::SqliteProgressStore;
using store_test::FaultVfs;
using store_test::LogCapture;
using store_test::TempDir;

namespace fs = std::filesystem;

constexpr int kFramesWhileFailing = 4;
constexpr int kFramesAfter = 2;

// What was saved before the disk began to fail.
void writeEarlierValues(engine::ProgressStore& store) {
  store.setString("DL", "Tobu");
  store.setString("EXISTED_PROP_4", "YES_4");
  store.setString("earlier.long", std::string(30000, 'e'));
  store.setInt("VechicleOrPropNumber", std::numeric_limits<std::int32_t>::max());
  store.setFloat("BLAST_X", std::bit_cast<float>(0x7fc12345u));
}

bool holdsEarlierValues(const engine::ProgressStore& store) {
  return store.stringEquals("DL", "Tobu") && store.stringEquals("EXISTED_PROP_4", "YES_4") &&
         store.stringEquals("earlier.long", std::string(30000, 'e')) &&
         store.getInt("VechicleOrPropNumber") == std::numeric_limits<std::int32_t>::max() &&
         std::bit_cast<std::uint32_t>(store.getFloat("BLAST_X")) == 0x7fc12345u;
}

// Frame f writes a value of its own, big enough to need new pages, and moves a shared counter.
void writeFrame(engine::ProgressStore& store, int frame) {
  store.setString("big." + std::to_string(frame), std::string(9000, static_cast<char>('a' + frame)));
  store.setInt("counter", frame);
  store.setString("DL", frame % 2 == 0 ? "Kiv" : "Mipa");
}

bool holdsFrames(const engine::ProgressStore& store, int frames) {
  for (int f = 1; f <= frames; ++f) {
    if (!store.stringEquals("big." + std::to_string(f), std::string(9000, static_cast<char>('a' + f)))) return false;
  }
  return store.getInt("counter") == frames && store.stringEquals("DL", frames % 2 == 0 ? "Kiv" : "Mipa");
}

struct Run {
  bool faultMet = false;
  bool persistent = false;
  bool readsSawEveryWrite = true;
  bool savedEveryFrame = false;
  std::vector<std::string> lines;
};

Run playWithFault(FaultVfs& vfs, const fs::path& file, std::uint64_t operation, FaultVfs::Fault fault) {
  Run run;
  const LogCapture log;
  vfs.failAt(operation, fault);
  {
    SqliteProgressStore store(file);
    int frame = 0;
    for (; frame < kFramesWhileFailing; ++frame) {
      writeFrame(store, frame + 1);
      store.endFrame();
      store.flush();
      run.readsSawEveryWrite = run.readsSawEveryWrite && holdsFrames(store, frame + 1);
    }
    vfs.clear();
    for (; frame < kFramesWhileFailing + kFramesAfter; ++frame) {
      writeFrame(store, frame + 1);
      store.endFrame();
      store.flush();
      run.readsSawEveryWrite = run.readsSawEveryWrite && holdsFrames(store, frame + 1);
    }
    run.persistent = store.persistent();
    run.savedEveryFrame = store.committedFrames() == store.endedFrames();
  }
  run.faultMet = vfs.fired();
  run.lines = log.lines();
  return run;
}

struct Figures {
  int runs = 0;
  int persistent = 0;
};

// Plays the run with the fault at operation 1, 2, … until a run meets no fault. `earlier` is
// the store file every run starts from (none: the run creates the store).
Figures failEveryOperationInTurn(FaultVfs::Fault fault, const std::optional<fs::path>& earlier) {
  FaultVfs vfs;
  Figures figures;
  for (std::uint64_t operation = 1;; ++operation) {
    SCOPED_TRACE("operation " + std::to_string(operation));
    const TempDir dir;
    const fs::path file = dir / "progress.sqlite3";
    if (earlier) fs::copy_file(*earlier, file);
    const Run run = playWithFault(vfs, file, operation, fault);
    vfs.failAt(0, fault);
    EXPECT_TRUE(run.readsSawEveryWrite) << "the game did not go on from memory";
    for (const std::string& line : run.lines) {
      EXPECT_EQ(line.find(dir.path().string()), std::string::npos) << line;
    }
    EXPECT_TRUE(store_test::filesStartingWith(dir.path(), "progress.sqlite3.broken").empty())
        << "a file that only met a failing disk was set aside";
    if (run.persistent) {
      EXPECT_TRUE(run.savedEveryFrame) << "writes did not land once the disk worked again";
    }
    {
      const LogCapture log;
      const SqliteProgressStore reopened(file);
      EXPECT_TRUE(log.lines().empty()) << log.lines().front();
      EXPECT_EQ(store_test::queryWhileOpen(file, "PRAGMA quick_check"), "ok");
      if (earlier) {
        // What the frames overwrite is theirs; the rest of what was saved before is intact.
        EXPECT_TRUE(reopened.stringEquals("EXISTED_PROP_4", "YES_4"));
        EXPECT_TRUE(reopened.stringEquals("earlier.long", std::string(30000, 'e')));
      }
      if (run.persistent) {
        EXPECT_TRUE(holdsFrames(reopened, kFramesWhileFailing + kFramesAfter));
      } else if (earlier) {
        EXPECT_TRUE(holdsEarlierValues(reopened)) << "a run that could not save changed the file";
      }
    }
    if (::testing::Test::HasFailure()) return figures;
    ++figures.runs;
    figures.persistent += run.persistent ? 1 : 0;
    if (!run.faultMet) return figures;
  }
}

struct FaultCase {
  const char* name;
  FaultVfs::Fault fault;
  bool earlierFile;
};

TEST(SqliteProgressStoreFaults, AFailingDiskAtAnyOperationLosesNothing) {
  const TempDir base;
  const fs::path earlier = base / "progress.sqlite3";
  {
    SqliteProgressStore store(earlier);
    writeEarlierValues(store);
  }
  const std::vector<FaultCase> cases = {
      {"an I/O error, saved progress", FaultVfs::Fault::OneError, true},
      {"an I/O error, a first start", FaultVfs::Fault::OneError, false},
      {"a full disk, saved progress", FaultVfs::Fault::DiskFull, true},
      {"a full disk, a first start", FaultVfs::Fault::DiskFull, false},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Figures figures =
        failEveryOperationInTurn(c.fault, c.earlierFile ? std::optional<fs::path>(earlier) : std::nullopt);
    std::printf("%s: %d runs, a failure at each operation in turn (%d went on saving), nothing lost\n", c.name,
                figures.runs, figures.persistent);
  }
}

}  // namespace

namespace {

constexpr int kDamagedKeys = 400;

std::string damagedKey(int i) { return "kept." + std::to_string(i); }
std::string damagedValue(int i) { return std::to_string(i) + std::string(200, 'd'); }

// How many of the damaged file's keys the store holds; every one it holds must be exact.
int keptKeys(const engine::ProgressStore& store) {
  int kept = 0;
  for (int i = 0; i < kDamagedKeys; ++i) {
    if (!store.hasKey(damagedKey(i))) continue;
    EXPECT_EQ(store.getString(damagedKey(i)), damagedValue(i));
    ++kept;
  }
  return kept;
}

// The damaged file, byte for byte, is still in its place or set aside beside it.
bool damagedFileKept(const fs::path& dir, const std::string& bytes) {
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file() && store_test::readFile(entry.path()) == bytes) return true;
  }
  return false;
}

void recoverOnAFailingDisk(const fs::path& damaged, const std::string& damagedBytes, FaultVfs::Fault fault) {
  FaultVfs vfs;
  int recoverable = 0;
  {
    const TempDir dir;
    fs::copy_file(damaged, dir / "progress.sqlite3");
    const LogCapture quiet;
    vfs.failAt(0, FaultVfs::Fault::OneError);
    recoverable = keptKeys(SqliteProgressStore(dir / "progress.sqlite3"));
  }
  ASSERT_GT(recoverable, 0);
  int runs = 0;
  for (std::uint64_t operation = 1;; ++operation) {
    SCOPED_TRACE("operation " + std::to_string(operation));
    const TempDir dir;
    const fs::path file = dir / "progress.sqlite3";
    fs::copy_file(damaged, file);
    bool faultMet = false;
    {
      const LogCapture quiet;
      vfs.failAt(operation, fault);
      {
        SqliteProgressStore store(file);
        keptKeys(store);
        store.setString("DL", "Tobu");
        store.endFrame();
        EXPECT_TRUE(store.stringEquals("DL", "Tobu"));
      }
      faultMet = vfs.fired();
      vfs.failAt(0, FaultVfs::Fault::OneError);
    }
    ASSERT_TRUE(damagedFileKept(dir.path(), damagedBytes)) << "the damaged file is gone";
    const bool stillInPlace = store_test::readFile(file) == damagedBytes;
    {
      const LogCapture quiet;
      const SqliteProgressStore next(file);
      const int kept = keptKeys(next);
      EXPECT_TRUE(stillInPlace || kept >= recoverable)
          << kept << " of " << recoverable << " recoverable entries carried over";
    }
    if (::testing::Test::HasFailure()) break;
    ++runs;
    if (!faultMet) break;
  }
  std::printf("a damaged file recovered on %s: %d runs, a failure at each operation in turn, nothing lost\n",
              fault == FaultVfs::Fault::OneError ? "a disk with an I/O error" : "a full disk", runs);
}

// Setting a damaged file aside while the disk fails at any operation: the damaged file is never
// lost, and what a sound disk would have recovered from it is either in the new store or still
// in the damaged file in its place, for the next start to recover.
TEST(SqliteProgressStoreFaults, RecoveringADamagedFileOnAFailingDiskLosesNothing) {
  const TempDir base;
  const fs::path damaged = base / "progress.sqlite3";
  {
    SqliteProgressStore store(damaged);
    for (int i = 0; i < kDamagedKeys; ++i) store.setString(damagedKey(i), damagedValue(i));
  }
  fs::resize_file(damaged, fs::file_size(damaged) * 2 / 3);
  const std::string damagedBytes = store_test::readFile(damaged);
  for (const FaultVfs::Fault fault : {FaultVfs::Fault::OneError, FaultVfs::Fault::DiskFull}) {
    SCOPED_TRACE(fault == FaultVfs::Fault::OneError ? "an I/O error" : "a full disk");
    recoverOnAFailingDisk(damaged, damagedBytes, fault);
  }
}

}  // namespace
