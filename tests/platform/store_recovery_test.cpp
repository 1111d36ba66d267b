/*
 * Puts a damaged or orphaned file where a store expects its own, opens a store on it and checks
 * the outcome. Helpers write the damage: plain garbage, or a real store cut in half. Opening is
 * expected to move the bad file to a "progress.sqlite3.broken-" name, log one line and go on with
 * a new file holding whatever rows could be read. The tests then look at the directory and usually
 * open the path again, as only a second start shows what reached the disk.
 */
#include <functional>

#include "platform/sqlite_progress_store.hpp"
#include "tests/platform/store_test_support.hpp"

namespace {

using platform::SqliteProgressStore;
using store_test::LogCapture;
using store_test::TempDir;

namespace fs = std::filesystem;

// At over 100 bytes a value this makes well over 300 KB, so half of the file still spans many
// database pages: some rows survive the cut and some do not.
constexpr int kTruncatedKeys = 3000;

// Adding 10000 keeps every key at five digits, from "key.10000" to "key.12999".
std::string truncatedKey(int i) { return "key." + std::to_string(10000 + i); }
// The number in the value ties it to its key, so a row salvaged under the wrong key shows up.
std::string truncatedValue(int i) { return "value of " + std::to_string(i) + std::string(100, 'v'); }

void writeGarbage(const fs::path& file) {
  std::string garbage;
  for (int i = 0; i < 300; ++i) garbage += "this is no database of the game; ";
  store_test::writeFile(file, garbage);
}

// A real store, cut in half as a full disk or a careless copy would leave it.
void writeTruncatedStore(const fs::path& file) {
  {
    // The store must close before the cut: closing brings the rows from the log into the database
    // file, which is the one halved.
    SqliteProgressStore store(file);
    for (int i = 0; i < kTruncatedKeys; ++i) store.setString(truncatedKey(i), truncatedValue(i));
    store.endFrame();
  }
  fs::resize_file(file, fs::file_size(file) / 2);
}

// The set-aside databases, without the journals that went with them.
std::vector<fs::path> setAsideDatabases(const fs::path& dir) {
  std::vector<fs::path> databases;
  for (const fs::path& file : store_test::filesStartingWith(dir, "progress.sqlite3.broken-")) {
    const std::string name = file.filename().string();
    // Journals share the prefix because their suffix follows the database's whole new name, so
    // only the ending tells them apart.
    if (!name.ends_with("-wal") && !name.ends_with("-shm") && !name.ends_with("-journal")) databases.push_back(file);
  }
  return databases;
}

struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> damage;
  // Files beside the database that must move with it. (A rollback journal is SQLite's to play
  // back or, when it is garbage, to discard; it only must not reach the fresh file.)
  std::vector<const char*> sidecars;
};

TEST(SqliteProgressStoreRecovery, ADamagedFileIsSetAsideAndAFreshStoreStarts) {
  const std::vector<DamageCase> cases = {
      {"garbage", writeGarbage, {}},
      {"empty file", [](const fs::path& file) { store_test::writeFile(file, ""); }, {}},
      {"truncated database", writeTruncatedStore, {}},
      {"garbage with journals",
       [](const fs::path& file) {
         writeGarbage(file);
         store_test::writeFile(file.string() + "-wal", "not a log");
         store_test::writeFile(file.string() + "-journal", "not a journal");
       },
       {"-wal"}},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    const fs::path file = dir / "progress.sqlite3";
    c.damage(file);
    // Read before the store opens, since opening moves the file away.
    const std::string damagedBytes = store_test::readFile(file);
    {
      // Capturing starts before the store is constructed, as the line is logged while it opens.
      const LogCapture log;
      SqliteProgressStore store(file);
      EXPECT_TRUE(store.persistent());
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_NE(log.lines()[0].find("progress store"), std::string::npos);
      EXPECT_EQ(log.lines()[0].find(dir.path().string()), std::string::npos) << "the path holds the user's name";
      store.setString("DL", "Tobu");
      store.endFrame();
    }
    const std::vector<fs::path> setAside = setAsideDatabases(dir.path());
    ASSERT_EQ(setAside.size(), 1u);
    EXPECT_EQ(store_test::readFile(setAside[0]), damagedBytes) << "kept exactly as it was";
    for (const char* suffix : c.sidecars) EXPECT_TRUE(fs::exists(setAside[0].string() + suffix)) << suffix;

    const LogCapture log;
    const SqliteProgressStore reopened(file);
    EXPECT_EQ(reopened.getString("DL"), "Tobu") << "the fresh store keeps what it is given";
    EXPECT_TRUE(log.lines().empty()) << "the fresh file is sound";
    EXPECT_EQ(store_test::querySql(file, "PRAGMA quick_check"), "ok");
  }
}

TEST(SqliteProgressStoreRecovery, RowsThatCanStillBeReadAreCarriedOver) {
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  writeTruncatedStore(file);
  std::size_t recovered = 0;
  {
    const SqliteProgressStore store(file);
    for (int i = 0; i < kTruncatedKeys; ++i) {
      // A missing row is an expected loss; only a wrong value is an error.
      if (!store.hasKey(truncatedKey(i))) continue;
      ++recovered;
      EXPECT_EQ(store.getString(truncatedKey(i)), truncatedValue(i)) << "a recovered row is never garbled";
    }
  }
  // Both bounds matter: none recovered would mean no salvage, all recovered that the cut had
  // damaged nothing.
  EXPECT_GT(recovered, 0u);
  EXPECT_LT(recovered, static_cast<std::size_t>(kTruncatedKeys));
  const SqliteProgressStore reopened(file);
  std::size_t kept = 0;
  for (int i = 0; i < kTruncatedKeys; ++i) kept += reopened.hasKey(truncatedKey(i)) ? 1 : 0;
  EXPECT_EQ(kept, recovered) << "recovered rows are in the new file";
}

TEST(SqliteProgressStoreRecovery, EveryDamagedFileIsKeptUnderANameOfItsOwn) {
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  for (int i = 0; i < 3; ++i) {
    // Overwrites the sound file the previous round left at the same path; a reused set-aside name
    // would leave fewer than three.
    writeGarbage(file);
    const SqliteProgressStore store(file);
  }
  EXPECT_EQ(setAsideDatabases(dir.path()).size(), 3u);
}

// A log left without its database would be played into the new database taking its place.
TEST(SqliteProgressStoreRecovery, AJournalWithoutItsDatabaseIsSetAside) {
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  const fs::path wal = file.string() + "-wal";
  {
    SqliteProgressStore store(file);
    store.setString("DL", "Kiv");
    store.endFrame();
    store.flush();
    // Copied while the store is open, because SQLite deletes the log when the last connection
    // closes; the flush before it ensures the frame is in there.
    fs::copy_file(wal, dir / "kept-wal");
  }
  fs::remove(file);
  fs::rename(dir / "kept-wal", wal);

  const LogCapture log;
  {
    const SqliteProgressStore store(file);
    EXPECT_TRUE(store.persistent());
    // "Kiv" existed only in the orphaned log, so finding the key would mean the log had been
    // played in.
    EXPECT_FALSE(store.hasKey("DL"));
    EXPECT_EQ(log.lines().size(), 1u);
  }
  EXPECT_EQ(store_test::querySql(file, "PRAGMA quick_check"), "ok");
  // Counted without setAsideDatabases, which leaves out names ending in "-wal".
  EXPECT_EQ(store_test::filesStartingWith(dir.path(), "progress.sqlite3.broken-").size(), 1u);
}

}  // namespace
