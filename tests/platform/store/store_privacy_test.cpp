// The child's progress is the user's alone: every file the store keeps is readable by the user
// only, however it came to be, and no line the store logs names where it lives (the path holds
// the user's name).

#include <sys/stat.h>

#include <functional>

#include "platform/store/sqlite_progress_store.hpp"
#include "tests/platform/store/fault_vfs.hpp"
#include "tests/platform/store/store_test_support.hpp"

namespace {

using platform::SqliteProgressStore;
using store_test::LogCapture;
using store_test::TempDir;

namespace fs = std::filesystem;

// The store opens and closes within this call, so a case can rename the file, change its mode or
// run SQL on it afterwards with no store of this process still holding it.
void saveSomething(const fs::path& file) {
  SqliteProgressStore store(file);
  store.setString("DL", "Tobu");
}

struct FileCase {
  const char* name;
  // Runs before the store under test opens, with the folder already there, and leaves the path in
  // the state the store has to cope with.
  std::function<void(const fs::path&)> prepare;
};

// With no umask to help, after every way the store comes by its file.
TEST(SqliteProgressStorePrivacy, EveryFileOfTheStoreIsTheUsersAlone) {
  const std::vector<FileCase> cases = {
      {"a first start", [](const fs::path&) {}},
      {"a damaged file replaced", [](const fs::path& file) { store_test::writeFile(file, std::string(4096, 'x')); }},
      {"journals without their database",
       [](const fs::path& file) { store_test::writeFile(file.string() + "-wal", "a log left behind"); }},
      {"a replacement an interrupted start left",
       [](const fs::path& file) {
         saveSomething(file);
         // Leaving WAL mode makes SQLite fold its log into the database and delete it, so the
         // rename below carries every row in a single file.
         ASSERT_TRUE(store_test::runSql(file, "PRAGMA journal_mode = DELETE"));
         fs::rename(file, file.string() + ".new");
       }},
      {"a copy readable by everyone",
       [](const fs::path& file) {
         saveSomething(file);
         // This makes the mode 0744. Left as it is, the check below would find 0744 & 077 = 044
         // and fail, so the store has to narrow a file it already finds there.
         fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
       }},
  };
  // A usual umask such as 022 or 077 would strip bits from new files and hide a mode that was
  // asked for too wide. The umask belongs to the whole process, so the old one is put back after
  // the loop.
  const mode_t previous = ::umask(0);
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    const fs::path file = dir / "progress.sqlite3";
    c.prepare(file);
    const LogCapture quiet;
    SqliteProgressStore store(file);
    ASSERT_TRUE(store.persistent());
    store.setString("AA", "JP");
    store.endFrame();
    store.flush();
    // Checked while the store is still open, since SQLite normally deletes -wal and -shm when the
    // last connection closes.
    for (const char* suffix : {"", "-wal", "-shm", ".lock"}) {
      EXPECT_EQ(store_test::modeOf(file.string() + suffix) & 077u, 0u) << suffix << " is open to others";
    }
    // Stricter than the mask above: 0700 would pass there, as 0700 & 077 is 0, but fails here.
    EXPECT_EQ(store_test::modeOf(file), 0600u);
  }
  ::umask(previous);
}

struct LogCase {
  const char* name;
  std::function<void(const fs::path&)> prepare;
  std::optional<store_test::FaultVfs::Fault> fault;  // the disk fails at every operation from the first
};

// The store lives under a home folder with the user's name in it; the store says what happened
// in every way it can, and never where.
TEST(SqliteProgressStorePrivacy, NoLineNamesWhereTheStoreLives) {
  const std::vector<LogCase> cases = {
      {"a damaged file", [](const fs::path& file) { store_test::writeFile(file, std::string(4096, 'x')); }, {}},
      {"a folder in its place", [](const fs::path& file) { fs::create_directory(file); }, {}},
      {"another program's database",
       [](const fs::path& file) { ASSERT_TRUE(store_test::makeDatabase(file, "CREATE TABLE notes(text)")); },
       {}},
      {"a newer game's file",
       [](const fs::path& file) {
         saveSomething(file);
         // SQLite keeps user_version in the file's header for the application's use, so the rows
         // stay as they were and only the version changes.
         ASSERT_TRUE(store_test::runSql(file, "PRAGMA user_version = 99"));
       },
       {}},
      {"a link at its path", [](const fs::path& file) { fs::create_symlink(file.parent_path() / "elsewhere", file); }, {}},
      {"no folder can be made", [](const fs::path& file) { store_test::writeFile(file.parent_path(), "a file"); }, {}},
      {"an unreadable entry",
       [](const fs::path& file) {
         saveSomething(file);
         ASSERT_TRUE(store_test::runSql(file, "INSERT INTO progress VALUES('odd', 7, 'no kind of ours')"));
       },
       {}},
      {"a disk that fails", saveSomething, store_test::FaultVfs::Fault::OneError},
      {"a full disk", saveSomething, store_test::FaultVfs::Fault::DiskFull},
  };
  for (const LogCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    const fs::path home = dir / "home" / "ana.lopez";
    const fs::path file = home / ".local" / "share" / "tweeko" / "progress.sqlite3";
    // This case needs the last folder absent, because its prepare puts a plain file at that very
    // name. The choice hangs on the text of the case's name, so the two must change together.
    fs::create_directories(c.name == std::string("no folder can be made") ? home / ".local" / "share"
                                                                           : file.parent_path());
    c.prepare(file);
    // Set up after prepare, so that saveSomething meets a working disk, and before the store, so
    // that its opening already meets the fault.
    std::optional<store_test::FaultVfs> vfs;
    if (c.fault) {
      vfs.emplace();
      vfs->failAt(c.fault == store_test::FaultVfs::Fault::OneError ? 20 : 1, *c.fault);
    }
    const LogCapture log;
    {
      SqliteProgressStore store(file);
      store.setString("DL", "Mipa");
      store.endFrame();
      store.flush();
    }
    // Only once the store's block has ended, so that closing meets the failing disk too.
    vfs.reset();
    // Without this a case that logged nothing would pass, as the loop below would have no line to
    // look at.
    EXPECT_FALSE(log.lines().empty()) << "the case says nothing";
    for (const std::string& line : log.lines()) {
      // The whole home path is not enough: a line with just the user's folder name, or just the
      // temporary folder, would slip past it.
      for (const std::string& secret : {home.string(), std::string("ana.lopez"), dir.path().string()}) {
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
      }
    }
  }
}

}  // namespace
