#include <unistd.h>

#include <functional>
#include <set>

#include "platform/store/sqlite_progress_store.hpp"
#include "platform/store/store_files.hpp"
#include "tests/platform/store/store_test_support.hpp"

namespace {

using platform::SqliteProgressStore;
using store_test::LogCapture;
using store_test::TempDir;

namespace fs = std::filesystem;

constexpr int kTruncatedKeys = 3000;

std::string truncatedKey(int i) { return "key." + std::to_string(10000 + i); }
std::string truncatedValue(int i) { return "value of " + std::to_string(i) + std::string(100, 'v'); }

void writeGarbage(const fs::path& file) {
  std::string garbage;
  for (int i = 0; i < 300; ++i) garbage += "this is no database of the game; ";
  store_test::writeFile(file, garbage);
}

// A real store, cut in half as a full disk or a careless copy would leave it.
void writeTruncatedStore(const fs::path& file) {
  {
    SqliteProgressStore store(file);
    for (int i = 0; i < kTruncatedKeys; ++i) store.setString(truncatedKey(i), truncatedValue(i));
    store.endFrame();
  }
  fs::resize_file(file, fs::file_size(file) / 2);
}

std::set<std::string> keysInFile(const fs::path& file) {
  std::set<std::string> keys;
  const platform::sqlite::Database db = platform::sqlite::open(file, SQLITE_OPEN_READONLY);
  const platform::sqlite::Statement select = platform::sqlite::prepare(db.get(), "SELECT key FROM progress");
  while (select && sqlite3_step(select.get()) == SQLITE_ROW) keys.emplace(platform::sqlite::columnBytes(select.get(), 0));
  return keys;
}

// The set-aside databases, without the journals that went with them.
std::vector<fs::path> setAsideDatabases(const fs::path& dir) {
  std::vector<fs::path> databases;
  for (const fs::path& file : store_test::filesStartingWith(dir, "progress.sqlite3.broken-")) {
    const std::string name = file.filename().string();
    const auto isSidecar = [&name](std::string_view suffix) { return name.ends_with(suffix); };
    if (std::none_of(platform::kSidecarSuffixes.begin(), platform::kSidecarSuffixes.end(), isSidecar)) {
      databases.push_back(file);
    }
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
    const std::string damagedBytes = store_test::readFile(file);
    {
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
    EXPECT_FALSE(fs::exists(file.string() + ".new")) << "the new file took the old one's place";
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
      if (!store.hasKey(truncatedKey(i))) continue;
      ++recovered;
      EXPECT_EQ(store.getString(truncatedKey(i)), truncatedValue(i)) << "a recovered row is never garbled";
    }
    const std::set<std::string> inFile = keysInFile(file);
    for (int i = 0; i < kTruncatedKeys; ++i) {
      if (!store.hasKey(truncatedKey(i))) continue;
      EXPECT_TRUE(inFile.contains(truncatedKey(i))) << "in the new file before any frame ends";
    }
  }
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
    fs::copy_file(wal, dir / "kept-wal");
  }
  fs::remove(file);
  fs::rename(dir / "kept-wal", wal);
  ASSERT_TRUE(fs::exists(file.string() + "-changes")) << "the store's own log is left behind too";

  const LogCapture log;
  {
    const SqliteProgressStore store(file);
    EXPECT_TRUE(store.persistent());
    EXPECT_FALSE(store.hasKey("DL"));
    EXPECT_EQ(log.lines().size(), 1u);
  }
  EXPECT_EQ(store_test::querySql(file, "PRAGMA quick_check"), "ok");
  EXPECT_EQ(store_test::filesStartingWith(dir.path(), "progress.sqlite3.broken-").size(), 2u) << "both logs";
}

// When its replacement cannot be built, the damaged file stays where it is, untouched, and the
// run plays from what could be read from it.
TEST(SqliteProgressStoreRecovery, ADamagedFileStaysInPlaceWhenNoReplacementCanBeBuilt) {
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  writeTruncatedStore(file);
  const std::string damagedBytes = store_test::readFile(file);
  const fs::path inTheWay = dir / "progress.sqlite3.new" / "something of the user's";
  fs::create_directories(inTheWay);
  {
    const LogCapture log;
    SqliteProgressStore store(file);
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(log.lines().size(), 1u);
    std::size_t recovered = 0;
    for (int i = 0; i < kTruncatedKeys; ++i) {
      if (!store.hasKey(truncatedKey(i))) continue;
      ++recovered;
      EXPECT_EQ(store.getString(truncatedKey(i)), truncatedValue(i));
    }
    EXPECT_GT(recovered, 0u) << "the run plays from what was salvaged";
    store.setString("DL", "Tobu");
    store.endFrame();
  }
  EXPECT_EQ(store_test::readFile(file), damagedBytes);
  EXPECT_TRUE(setAsideDatabases(dir.path()).empty());
  EXPECT_TRUE(fs::is_directory(inTheWay)) << "nothing is removed";
}

// A set-aside that fails halfway puts back what had already moved, so that the damaged file and
// its journals stay together under their own names.
TEST(SqliteProgressStoreRecovery, ASetAsideThatFailsHalfwayPutsEverythingBack) {
  const TempDir dir;
  constexpr long kNameMax = 255;
  if (::pathconf(dir.path().c_str(), _PC_NAME_MAX) != kNameMax) GTEST_SKIP() << "needs names of up to 255 bytes";
  // As long as a name can be and still leave room for the set-aside mark (".broken-" and a
  // 15-character time) after the file's and its log's names, but not after its journal's.
  constexpr std::size_t kMarkAndLog = 23 + 4;
  const fs::path file = dir / (std::string(kNameMax - kMarkAndLog - 8, 'p') + ".sqlite3");
  writeGarbage(file);
  const std::string damagedBytes = store_test::readFile(file);
  store_test::writeFile(file.string() + "-wal", "the damaged file's log");
  store_test::writeFile(file.string() + "-journal", "");  // empty: SQLite leaves it where it is
  {
    const LogCapture log;
    const SqliteProgressStore store(file);
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(log.lines().size(), 1u);
  }
  EXPECT_EQ(store_test::readFile(file), damagedBytes);
  EXPECT_EQ(store_test::readFile(file.string() + "-wal"), "the damaged file's log");
  EXPECT_TRUE(fs::exists(file.string() + "-journal"));
  EXPECT_TRUE(store_test::filesStartingWith(dir.path(), file.filename().string() + ".broken").empty());
}

// A start cut short after the damaged file was set aside leaves its replacement ready under the
// scratch name: the next start puts it in place, and sets aside any of the damaged file's
// journals that were left behind.
TEST(SqliteProgressStoreRecovery, AReplacementLeftByAnInterruptedStartTakesTheFilesPlace) {
  for (const bool logLeftBehind : {false, true}) {
    SCOPED_TRACE(logLeftBehind ? "with a log left behind" : "alone");
    const TempDir dir;
    const fs::path file = dir / "progress.sqlite3";
    const fs::path replacement = file.string() + ".new";
    {
      SqliteProgressStore store(file);
      store.setString("DL", "Tobu");
      store.endFrame();
    }
    ASSERT_TRUE(store_test::runSql(file, "PRAGMA journal_mode = DELETE"));  // as a replacement is built
    fs::rename(file, replacement);
    fs::remove(file.string() + "-changes");  // gone aside with the damaged file, or there never was one
    if (logLeftBehind) store_test::writeFile(file.string() + "-wal", "the damaged file's log");
    {
      const SqliteProgressStore store(file);
      EXPECT_TRUE(store.persistent());
      EXPECT_EQ(store.getString("DL"), "Tobu");
    }
    EXPECT_FALSE(fs::exists(replacement));
    const std::vector<fs::path> setAside = store_test::filesStartingWith(dir.path(), "progress.sqlite3.broken-");
    ASSERT_EQ(setAside.size(), logLeftBehind ? 1u : 0u);
    if (logLeftBehind) {
      EXPECT_EQ(store_test::readFile(setAside[0]), "the damaged file's log");
    }
  }
}

}  // namespace
