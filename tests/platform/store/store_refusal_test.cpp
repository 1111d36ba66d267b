#include <sys/file.h>

#include <algorithm>
#include <functional>

#include "platform/store/sqlite_progress_store.hpp"
#include "tests/platform/store/failing_vfs.hpp"
#include "tests/platform/store/store_inspection.hpp"
#include "tests/platform/store/store_test_support.hpp"

namespace {

using platform::SqliteProgressStore;
using store_test::FailingVfs;
using store_test::LogCapture;
using store_test::TempDir;

namespace fs = std::filesystem;

void writeStoreWithDl(const fs::path& file) {
  SqliteProgressStore store(file);
  store.setString("DL", "Tobu");
  store.endFrame();
}

struct RefusalCase {
  const char* name;
  std::function<void(const fs::path&)> prepare;
  std::optional<FailingVfs::Fault> fault;  // how the disk misbehaves while the store opens
};

void expectLeftExactlyAsItIs(const RefusalCase& c) {
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  c.prepare(file);
  const store_test::FolderContents before = store_test::folderContents(dir.path());
  {
    std::optional<FailingVfs> failing;
    if (c.fault) failing.emplace(*c.fault);
    const LogCapture log;
    SqliteProgressStore store(file);
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(log.lines().size(), 1u);
    for (const std::string& line : log.lines()) {
      EXPECT_NE(line.find("progress store"), std::string::npos);
      EXPECT_EQ(line.find(dir.path().string()), std::string::npos) << "the path holds the user's name";
    }
    store.setString("DL", "Kiv");
    store.endFrame();
    store.flush();
    EXPECT_EQ(store.getString("DL"), "Kiv") << "the game goes on from memory";
  }
  EXPECT_EQ(store_test::folderContents(dir.path()), before);
}

// Only a file that is itself damaged is ever set aside. One that cannot be opened, read or locked
// just now, or that another program made, may well be whole: the run plays from memory and the
// file, and everything beside it, stays exactly as it was.
TEST(SqliteProgressStoreRefusal, AFileThatIsNotOursToWriteNowIsLeftExactlyAsItIs) {
  const std::vector<RefusalCase> cases = {
      {"a folder in its place", [](const fs::path& file) { fs::create_directory(file); }, {}},
      {"a dangling link in its place",
       [](const fs::path& file) { fs::create_symlink(file.parent_path() / "elsewhere", file); },
       {}},
      {"permission denied", writeStoreWithDl, FailingVfs::Fault::CannotOpen},
      {"an I/O error", writeStoreWithDl, FailingVfs::Fault::ReadFails},
      {"locked by another program", writeStoreWithDl, FailingVfs::Fault::Locked},
      {"another program's database",
       [](const fs::path& file) {
         ASSERT_TRUE(store_test::makeDatabase(file, "CREATE TABLE notes(text); INSERT INTO notes VALUES('shopping')"));
       },
       {}},
      {"another program's table of the same name",
       [](const fs::path& file) { ASSERT_TRUE(store_test::makeDatabase(file, "CREATE TABLE progress(level, stars)")); },
       {}},
      {"our version without our table",
       [](const fs::path& file) {
         ASSERT_TRUE(store_test::makeDatabase(file, "CREATE TABLE scores(points); PRAGMA user_version = 1"));
       },
       {}},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    expectLeftExactlyAsItIs(c);
  }
}

// A second copy of the game reads what the first has saved, but never writes it: two writers
// would each think their own progress is the one on disk.
TEST(SqliteProgressStoreRefusal, ASecondCopyOfTheGamePlaysFromMemory) {
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  SqliteProgressStore first(file);
  first.setString("DL", "Tobu");
  first.endFrame();
  first.flush();
  {
    const LogCapture log;
    SqliteProgressStore second(file);
    EXPECT_FALSE(second.persistent());
    EXPECT_EQ(second.getString("DL"), "Tobu") << "what the first copy saved is shown";
    EXPECT_EQ(log.lines().size(), 1u);
    second.setString("DL", "Kiv");
    second.setInt("0", 4);
    second.endFrame();
  }
  EXPECT_TRUE(first.persistent());
  first.setString("AA", "JP");
  first.endFrame();
  first.flush();
  EXPECT_EQ(store_test::savedWhileOpen(file, "DL"), "Tobu");
  EXPECT_EQ(store_test::savedWhileOpen(file, "0"), std::nullopt);
  EXPECT_EQ(store_test::savedWhileOpen(file, "AA"), "JP");
}

// Setting a file aside is the owner's business: a second copy leaves even a damaged file alone.
TEST(SqliteProgressStoreRefusal, ASecondCopyNeverSetsAnythingAside) {
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  store_test::writeFile(file, "no database, and another copy of the game owns it");
  const int owner = ::open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_EQ(::flock(owner, LOCK_EX | LOCK_NB), 0);
  const store_test::FolderContents before = store_test::folderContents(dir.path());
  {
    const LogCapture log;
    SqliteProgressStore second(file);
    EXPECT_FALSE(second.persistent());
    EXPECT_EQ(log.lines().size(), 1u);
  }
  EXPECT_EQ(store_test::folderContents(dir.path()), before);
  ::close(owner);
}

// The lock goes with the store: once the first copy has closed, the next one saves again.
TEST(SqliteProgressStoreRefusal, TheStoreIsFreeAgainOnceItsOwnerHasClosed) {
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  { const SqliteProgressStore first(file); }
  SqliteProgressStore next(file);
  EXPECT_TRUE(next.persistent());
}

// Names in the folder, the store's lock file included.
std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A path the store refuses (a folder, a link) gets nothing made beside it, not even a lock file.
TEST(SqliteProgressStoreRefusal, ARefusedPathLeavesNothingBehind) {
  const TempDir dir;
  const fs::path folder = dir / "progress.sqlite3";
  fs::create_directory(folder);
  const fs::path link = dir / "linked.sqlite3";
  fs::create_symlink(dir / "elsewhere", link);
  const std::vector<std::string> before = namesIn(dir.path());
  for (const fs::path& file : {folder, link}) {
    const LogCapture log;
    const SqliteProgressStore store(file);
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(log.lines().size(), 1u);
  }
  EXPECT_EQ(namesIn(dir.path()), before);
}

// A file far larger than any progress (here 5 GB of nothing, as a sparse file) is neither read,
// copied nor salvaged: one line, the run plays from memory, the file stays as it is.
TEST(SqliteProgressStoreRefusal, AHugeFileIsLeftAsItIsUnread) {
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  constexpr std::uintmax_t kHuge = std::uintmax_t{5} << 30;
  store_test::writeFile(file, "SQLite format 3");
  fs::resize_file(file, kHuge);
  const std::vector<std::string> before = namesIn(dir.path());
  {
    const LogCapture log;
    SqliteProgressStore store(file);
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(log.lines().size(), 1u);
    store.setString("DL", "Mipa");
    store.endFrame();
    EXPECT_EQ(store.getString("DL"), "Mipa");
  }
  EXPECT_EQ(fs::file_size(file), kHuge);
  std::vector<std::string> after = namesIn(dir.path());
  after.erase(std::remove(after.begin(), after.end(), "progress.sqlite3.lock"), after.end());
  EXPECT_EQ(after, before) << "no copy, no replacement, nothing set aside";
}

}  // namespace
