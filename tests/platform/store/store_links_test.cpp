// Links planted at the store's path or beside it: never followed, nothing written through them.

#include <sys/stat.h>

#include "platform/store/sqlite_progress_store.hpp"
#include "tests/platform/store/store_test_support.hpp"

namespace {

using platform::SqliteProgressStore;
using store_test::LogCapture;
using store_test::TempDir;

namespace fs = std::filesystem;

void saveDl(const fs::path& file, std::string_view character) {
  SqliteProgressStore store(file);
  store.setString("DL", character);
  store.endFrame();
}

// A link at the store's path is refused with one line: the file it leads to keeps its bytes and
// its mode, and the run plays from memory.
TEST(SqliteProgressStoreLinks, ALinkAtTheStorePathIsRefusedAndItsTargetLeftAlone) {
  const TempDir dir;
  const fs::path target = dir / "elsewhere.sqlite3";
  saveDl(target, "Tobu");
  ::chmod(target.c_str(), 0644);
  const std::string bytes = store_test::readFile(target);
  const fs::path file = dir / "progress.sqlite3";
  fs::create_symlink(target, file);
  {
    const LogCapture log;
    SqliteProgressStore store(file);
    EXPECT_FALSE(store.persistent());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("link"), std::string::npos) << log.lines()[0];
    store.setString("DL", "Kiv");
    store.endFrame();
  }
  EXPECT_EQ(store_test::readFile(target), bytes);
  EXPECT_EQ(store_test::modeOf(target), 0644u);
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(store_test::filesStartingWith(dir.path(), "progress.sqlite3").size(), 1u) << "nothing is made beside it";
}

// Only the store's own names are checked: a folder above it reached through a link (a home folder
// moved to another disk) is a path like any other, and the store saves there.
TEST(SqliteProgressStoreLinks, AFolderReachedThroughALinkIsAPathLikeAnyOther) {
  const TempDir dir;
  fs::create_directory(dir / "real");
  fs::create_directory_symlink(dir / "real", dir / "home");
  const fs::path file = dir / "home" / "progress.sqlite3";
  saveDl(file, "Kiv");
  const SqliteProgressStore store(file);
  EXPECT_TRUE(store.persistent());
  EXPECT_EQ(store.getString("DL"), "Kiv");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "real" / "progress.sqlite3")));
}

// A link at any name beside the store is set aside like a damaged file, never followed: the
// progress shows, saving goes on, and the file the link leads to is never written.
TEST(SqliteProgressStoreLinks, ALinkAtASidecarIsSetAsideAndSavingGoesOn) {
  for (const std::string_view suffix : platform::kSidecarSuffixes) {
    SCOPED_TRACE(std::string(suffix));
    const TempDir dir;
    const fs::path file = dir / "progress.sqlite3";
    saveDl(file, "Tobu");
    const fs::path outside = dir / "outside.txt";
    store_test::writeFile(outside, "a parent's notes");
    const fs::path sidecar = file.string() + std::string(suffix);
    fs::remove(sidecar);  // a closed store's log holds nothing that is not in its rows
    fs::create_symlink(outside, sidecar);
    {
      const LogCapture log;
      SqliteProgressStore store(file);
      EXPECT_TRUE(store.persistent());
      EXPECT_EQ(store.getString("DL"), "Tobu");
      EXPECT_EQ(log.lines().size(), 1u);
      store.setString("AA", "JP");
      store.endFrame();
    }
    EXPECT_EQ(store_test::readFile(outside), "a parent's notes");
    const std::vector<fs::path> setAside =
        store_test::filesStartingWith(dir.path(), "progress.sqlite3" + std::string(suffix) + ".broken-");
    ASSERT_EQ(setAside.size(), 1u);
    EXPECT_TRUE(fs::is_symlink(setAside[0]));
    const SqliteProgressStore next(file);
    EXPECT_EQ(next.getString("DL"), "Tobu");
    EXPECT_EQ(next.getString("AA"), "JP");
  }
}

}  // namespace
