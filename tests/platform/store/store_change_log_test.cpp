// The log of changes beside the store's file: what a start finds in it goes over the rows and is
// folded into them; a record cut short or damaged costs itself and what came after it; a log of
// another file is never read; the log is folded when it is full and on closing; files of older
// versions are brought up to date with every value.

#include <fmt/format.h>

#include <atomic>
#include <bit>
#include <functional>

#include "platform/store/change_log.hpp"
#include "platform/store/sqlite_progress_store.hpp"
#include "tests/platform/store/second_version_record.hpp"
#include "tests/platform/store/store_inspection.hpp"
#include "tests/platform/store/store_test_support.hpp"
#include "tests/platform/store/vfs_shim.hpp"

namespace {

using platform::ChangeLog;
using platform::SqliteProgressStore;
using store_test::LogCapture;
using store_test::TempDir;

namespace fs = std::filesystem;

std::optional<std::string> inRows(const fs::path& file, const std::string& key) {
  const std::string sql = "SELECT value FROM progress WHERE key = '" + key + "'";
  return store_test::querySql(file, sql.c_str());
}

std::optional<std::string> folded(const fs::path& file) {
  return store_test::queryWhileOpen(file, "SELECT folded FROM change_log");
}

// The files copied while the store has them open, as a game killed between two frames leaves
// them: "DL" and "AA" in the rows; in the log, one frame with a newer "DL" and a new "CLICKEDOBJ",
// then `frames` - 1 frames that set "frame" to 2, 3 ….
void writeKilledGame(const fs::path& dir, const fs::path& copy, int frames = 1) {
  const fs::path file = dir / "played.sqlite3";
  {
    SqliteProgressStore store(file);
    store.setString("DL", "Tobu");
    store.setString("AA", "JP");
  }
  SqliteProgressStore store(file);
  store.setString("DL", "Kiv");
  store.setString("CLICKEDOBJ", "Cake");
  store.endFrame();
  store.flush();
  for (int frame = 2; frame <= frames; ++frame) {
    store.setInt("frame", frame);
    store.endFrame();
    store.flush();  // one record each
  }
  for (const char* suffix : {"", "-wal", "-changes"}) {
    fs::copy_file(file.string() + suffix, copy.string() + suffix, fs::copy_options::overwrite_existing);
  }
}

TEST(SqliteProgressStoreChangeLog, AStartAppliesTheLogOverTheRowsAndFoldsIt) {
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  writeKilledGame(dir.path(), file);
  ASSERT_EQ(inRows(file, "DL"), "Tobu") << "the newer value is in the log alone";
  ASSERT_EQ(inRows(file, "CLICKEDOBJ"), std::nullopt);
  {
    const LogCapture log;
    const SqliteProgressStore store(file);
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(store.getString("DL"), "Kiv") << "the log's value wins over the row's";
    EXPECT_EQ(store.getString("AA"), "JP") << "a key in the rows alone";
    EXPECT_EQ(store.getString("CLICKEDOBJ"), "Cake") << "a key in the log alone";
    EXPECT_EQ(inRows(file, "DL"), "Kiv") << "folded as the file opened";
    EXPECT_EQ(inRows(file, "CLICKEDOBJ"), "Cake");
  }
  EXPECT_EQ(store_test::querySql(file, "PRAGMA quick_check"), "ok");
  const SqliteProgressStore again(file);
  EXPECT_EQ(again.getString("DL"), "Kiv") << "a folded log is not taken a second time, nor lost";
}

// Logs are longer than they were. A killed game of an older version leaves a log of 256 KiB with a
// record in every block: each is taken, and the log grows to the new length; later records run on
// past the old end, and a game killed there loses none of them either.
TEST(SqliteProgressStoreChangeLog, AnOlderGamesShorterLogKeepsEveryRecordAndGrows) {
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  const fs::path log = ChangeLog::nameFor(file);
  constexpr int kOldBlocks = static_cast<int>(ChangeLog::kShortBlocks);
  writeKilledGame(dir.path(), file, kOldBlocks);
  fs::resize_file(log, ChangeLog::kShortBlocks * ChangeLog::kBlockSize);  // as long as an older game made it
  {
    const LogCapture quiet;
    SqliteProgressStore store(file);
    EXPECT_TRUE(quiet.lines().empty());
    EXPECT_EQ(store.getString("DL"), "Kiv") << "the first block's record";
    EXPECT_EQ(store.getString("CLICKEDOBJ"), "Cake");
    EXPECT_EQ(store.getInt("frame"), kOldBlocks) << "the last block's record";
    EXPECT_EQ(inRows(file, "frame"), std::to_string(kOldBlocks)) << "folded as the file opened";
    EXPECT_EQ(fs::file_size(log), ChangeLog::kBlocks * ChangeLog::kBlockSize) << "grown to the new length";
    store.setInt("frame", kOldBlocks + 1);
  }
  const TempDir newer;
  const fs::path killed = newer / "progress.sqlite3";
  constexpr int kPastTheOldEnd = kOldBlocks + 20;
  writeKilledGame(newer.path(), killed, kPastTheOldEnd);
  const SqliteProgressStore again(killed);
  EXPECT_EQ(again.getInt("frame"), kPastTheOldEnd) << "records past the old end are read";
  EXPECT_EQ(SqliteProgressStore(file).getInt("frame"), kOldBlocks + 1) << "the grown log kept saving";
}

// Damage in the log costs the damaged frame and the frames after it, quietly, as a write cut
// short by a crash does; the rows are used and the next start finds a sound file.
TEST(SqliteProgressStoreChangeLog, ADamagedRecordCostsItselfAndWhatFollows) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;  // given the log
    int lastFrame;                                // the last frame still read, 0 for none
  };
  const auto flipAt = [](std::size_t at) {
    return [at](const fs::path& log) {
      std::string bytes = store_test::readFile(log);
      bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
      store_test::writeFile(log, bytes);
    };
  };
  const std::vector<Case> cases = {
      {"the first frame's record", flipAt(30), 0},
      {"the third frame's record", flipAt(2 * ChangeLog::kBlockSize + 28), 2},
      {"cut inside the last frame's record", [](const fs::path& log) { fs::resize_file(log, 3 * ChangeLog::kBlockSize + 20); }, 3},
      {"emptied", [](const fs::path& log) { fs::resize_file(log, 0); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    const fs::path file = dir / "progress.sqlite3";
    writeKilledGame(dir.path(), file, 4);
    c.damage(ChangeLog::nameFor(file));
    {
      const LogCapture log;
      const SqliteProgressStore store(file);
      EXPECT_TRUE(store.persistent());
      EXPECT_TRUE(log.lines().empty());
      EXPECT_EQ(store.getString("DL"), c.lastFrame >= 1 ? "Kiv" : "Tobu");
      EXPECT_EQ(store.getString("AA"), "JP");
      EXPECT_EQ(store.getInt("frame"), c.lastFrame >= 2 ? c.lastFrame : 0);
    }
    EXPECT_TRUE(store_test::filesStartingWith(dir.path(), "progress.sqlite3.broken-").empty());
    const LogCapture log;
    const SqliteProgressStore next(file);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(next.getString("AA"), "JP");
    EXPECT_EQ(next.getInt("frame"), c.lastFrame >= 2 ? c.lastFrame : 0);
  }
}

// A log that belongs to another file, or to the file a damaged one was replaced by, is never read.
TEST(SqliteProgressStoreChangeLog, TheLogOfAnotherFileIsNotRead) {
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  {
    SqliteProgressStore store(file);
    store.setString("DL", "Tobu");
  }
  writeKilledGame(dir.path(), dir / "other.sqlite3");
  fs::copy_file(ChangeLog::nameFor(dir / "other.sqlite3"), ChangeLog::nameFor(file), fs::copy_options::overwrite_existing);
  const LogCapture log;
  const SqliteProgressStore store(file);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(store.getString("DL"), "Tobu");
  EXPECT_FALSE(store.hasKey("CLICKEDOBJ"));
}

// A file damaged elsewhere is salvaged row by row, and the records of its log go over what is
// salvaged; the log goes aside with the damaged file.
TEST(SqliteProgressStoreChangeLog, SalvageTakesTheLog) {
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  {
    // "DL" and "AA" first, so that their rows lie on the first pages; then enough rows that the
    // last page, which the file then loses, holds none of them.
    SqliteProgressStore store(file);
    store.setString("DL", "Tobu");
    store.setString("AA", "JP");
    for (int i = 0; i < 2000; ++i) store.setString("key." + std::to_string(i), std::string(100, 'v'));
  }
  {
    SqliteProgressStore store(file);
    store.setString("DL", "Kiv");
    store.setString("CLICKEDOBJ", "Cake");
    store.endFrame();
    store.flush();
    fs::copy_file(file, dir / "kept");
    fs::copy_file(ChangeLog::nameFor(file), dir / "kept-changes");
  }
  fs::rename(dir / "kept", file);
  fs::rename(dir / "kept-changes", ChangeLog::nameFor(file));
  fs::remove(file.string() + "-wal");
  fs::resize_file(file, fs::file_size(file) - 4096);

  const LogCapture log;
  const SqliteProgressStore store(file);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("set aside"), std::string::npos) << log.lines()[0];
  EXPECT_EQ(store.getString("AA"), "JP");
  EXPECT_EQ(store.getString("DL"), "Kiv");
  EXPECT_EQ(store.getString("CLICKEDOBJ"), "Cake");
  const std::vector<fs::path> setAside = store_test::filesStartingWith(dir.path(), "progress.sqlite3.broken-");
  EXPECT_EQ(std::count_if(setAside.begin(), setAside.end(), [](const fs::path& f) { return f.string().ends_with("-changes"); }), 1)
      << "the log went aside with the damaged file";
}

// Files of the first two versions keep every value (the second version's record of recent
// changes going over the rows, a damaged one costing its own entries) and are brought up to date
// in place.
TEST(SqliteProgressStoreChangeLog, OlderFilesAreUpgradedWithTheirValues) {
  platform::PendingRows newer;
  newer.put(0, "DL", engine::StoreValue(std::string("Kiv")));
  newer.put(1, "CLICKEDOBJ", engine::StoreValue(std::string("Cake")));
  const std::string record = store_test::secondVersionRecord(newer);
  std::string damagedRecord = record;
  damagedRecord[3] = static_cast<char>(damagedRecord[3] ^ 1);
  struct Case {
    const char* name;
    int version;
    std::string record;  // the second version's, as a blob literal; none in the first
    bool recordTaken;
  };
  const auto blob = [](const std::string& bytes) {
    std::string hex;
    for (const char byte : bytes) hex += fmt::format("{:02x}", static_cast<unsigned char>(byte));
    return "x'" + hex + "'";
  };
  const std::vector<Case> cases = {
      {"first version", 1, "", false},
      {"second version", 2, blob(record), true},
      {"second version, damaged record", 2, blob(damagedRecord), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    const fs::path file = dir / "progress.sqlite3";
    std::string sql = fmt::format(
        "PRAGMA journal_mode = WAL;"
        "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL);"
        "INSERT INTO progress VALUES('DL', 0, 'Tobu'), ('0', 1, -7), ('BLAST_X', 2, {});"
        "PRAGMA user_version = {};",
        std::bit_cast<std::uint32_t>(2.5f), c.version);
    if (c.version == 2) {
      sql += "CREATE TABLE recent_changes(id INTEGER PRIMARY KEY CHECK (id = 1), entries BLOB NOT NULL);"
             "INSERT INTO recent_changes VALUES(1, " + c.record + ");";
    }
    ASSERT_TRUE(store_test::makeDatabase(file, sql.c_str()));
    {
      const LogCapture log;
      SqliteProgressStore store(file);
      EXPECT_TRUE(store.persistent());
      const bool damaged = c.version == 2 && !c.recordTaken;
      EXPECT_EQ(log.lines().size(), damaged ? 1u : 0u);
      EXPECT_EQ(store.getString("DL"), c.recordTaken ? "Kiv" : "Tobu");
      EXPECT_EQ(store.hasKey("CLICKEDOBJ"), c.recordTaken);
      EXPECT_EQ(store.getInt("0"), -7);
      EXPECT_EQ(store.getFloat("BLAST_X"), 2.5f);
      EXPECT_EQ(store_test::queryWhileOpen(file, "PRAGMA user_version"), "3");
      EXPECT_EQ(store_test::queryWhileOpen(file, "SELECT count(*) FROM sqlite_master WHERE name = 'recent_changes'"), "0");
      EXPECT_EQ(inRows(file, "DL"), c.recordTaken ? "Kiv" : "Tobu") << "the record went into the rows";
      store.setString("AA", "JP");
      store.endFrame();
      store.flush();
      EXPECT_EQ(store.committedFrames(), 1u);
    }
    const SqliteProgressStore reopened(file);
    EXPECT_EQ(reopened.getString("DL"), c.recordTaken ? "Kiv" : "Tobu");
    EXPECT_EQ(reopened.getString("AA"), "JP");
    EXPECT_EQ(reopened.getFloat("BLAST_X"), 2.5f);
  }
}

// Every frame is one record in the log; once the log is full a frame's commit folds every key
// changed since the last fold into the rows instead, and closing folds what is left. The file
// holds every value as last written all along.
TEST(SqliteProgressStoreChangeLog, TheLogIsFoldedWhenFullAndOnClosing) {
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  constexpr int kFrames = 200;
  int folds = 0;
  {
    SqliteProgressStore store(file);
    std::string foldedBefore = folded(file).value_or("");
    for (int frame = 1; frame <= kFrames; ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      store.setString("key." + std::to_string(frame), std::string(60, 'v') + std::to_string(frame));
      store.setInt("frame", frame);
      store.endFrame();
      store.flush();
      const std::string now = folded(file).value_or("");
      if (now != foldedBefore) {
        ++folds;
        EXPECT_EQ(inRows(file, "frame"), std::to_string(frame)) << "a fold writes every key changed";
      }
      foldedBefore = now;
      EXPECT_EQ(store_test::savedWhileOpen(file, "frame"), std::to_string(frame));
      EXPECT_EQ(store_test::savedWhileOpen(file, "key." + std::to_string(frame)),
                std::string(60, 'v') + std::to_string(frame));
    }
    EXPECT_EQ(store.commits(), static_cast<std::uint64_t>(kFrames)) << "one commit a frame, folding or not";
  }
  EXPECT_EQ(folds, kFrames / (static_cast<int>(ChangeLog::kBlocks) + 1)) << "once every time the log was full";
  EXPECT_EQ(inRows(file, "frame"), std::to_string(kFrames)) << "closing folds the log";
  for (int frame = 1; frame <= kFrames; ++frame) {
    EXPECT_EQ(inRows(file, "key." + std::to_string(frame)), std::string(60, 'v') + std::to_string(frame));
  }
}

// Fails every sync of the store's log of changes while asked to; the writes before them go to the
// file all the same, as a disk that fails only at the sync leaves them.
class FailingLogSyncVfs final : public store_test::VfsShim {
public:
  void failSyncs(bool failing) { failing_ = failing; }

private:
  int sync(File& f, int flags) override {
    if (f.name.ends_with("-changes") && failing_) return SQLITE_IOERR_FSYNC;
    return VfsShim::sync(f, flags);
  }

  std::atomic<bool> failing_ = false;
};

// A frame whose record failed at its sync is saved by a later commit, here a fold; the failed
// record, whole in the log right where the log starts again, must never go over that fold's newer
// values at the next start.
TEST(SqliteProgressStoreChangeLog, ARecordThatFailedNeverGoesOverANewerFold) {
  FailingLogSyncVfs vfs;
  const TempDir dir;
  const fs::path played = dir / "played.sqlite3";
  const fs::path file = dir / "progress.sqlite3";
  {
    SqliteProgressStore store(played);
    vfs.failSyncs(true);
    {
      const LogCapture quiet;
      store.setString("DL", "Kiv");  // the log's first record, in its first block
      store.setInt("frame", 1);
      store.endFrame();
      store.flush();
    }
    ASSERT_EQ(store.committedFrames(), 0u) << "the record's sync failed";
    // The fold's syncs are SQLite's own, which go through.
    store.setString("DL", "Mipa");
    store.setString("padding", std::string(ChangeLog::kBlockSize * ChangeLog::kBlocks, 'p'));  // folds
    store.setInt("frame", 2);
    store.endFrame();
    store.flush();
    ASSERT_EQ(store.committedFrames(), 2u);
    vfs.failSyncs(false);
    for (const char* suffix : {"", "-wal", "-changes"}) fs::copy_file(played.string() + suffix, file.string() + suffix);
  }
  const LogCapture log;
  const SqliteProgressStore store(file);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(store.getInt("frame"), 2);
  EXPECT_EQ(store.getString("DL"), "Mipa");
}

// Without a log it can use (here a folder has its name), the store still saves every frame,
// straight into the rows.
// Something that is no log at the log's name (here a folder) is set aside like a damaged file,
// never written into, and a new log takes the name.
TEST(SqliteProgressStoreChangeLog, AFolderAtTheLogsNameIsSetAsideAndSavingGoesOn) {
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  { const SqliteProgressStore store(file); }
  fs::remove(ChangeLog::nameFor(file));
  fs::create_directory(ChangeLog::nameFor(file));
  std::uint64_t committed = 0;
  {
    const LogCapture log;
    SqliteProgressStore store(file);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(log.lines().size(), 1u);
    store.setInt("frame", 1);
    store.endFrame();
    store.flush();
    committed = store.committedFrames();
  }
  EXPECT_EQ(committed, 1u);
  EXPECT_TRUE(fs::is_regular_file(ChangeLog::nameFor(file)));
  EXPECT_EQ(store_test::filesStartingWith(dir.path(), "progress.sqlite3-changes.broken-").size(), 1u);
  EXPECT_EQ(inRows(file, "frame"), "1");
}

}  // namespace
