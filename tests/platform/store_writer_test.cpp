#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "platform/sqlite_progress_store.hpp"
#include "tests/platform/store_test_support.hpp"

namespace {

using platform::SqliteProgressStore;
using store_test::TempDir;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Holds the file's write lock, as another program's open transaction would: commits fail
// (after the store's wait for the lock) until it is released.
class WriteBlocker {
public:
  explicit WriteBlocker(const fs::path& file) : db_(platform::sqlite::open(file, SQLITE_OPEN_READWRITE)) {
    EXPECT_EQ(db_ ? platform::sqlite::execute(db_.get(), "BEGIN IMMEDIATE") : SQLITE_CANTOPEN, SQLITE_OK);
  }
  void release() { db_.reset(); }

private:
  platform::sqlite::Database db_;
};

std::optional<std::string> savedString(const fs::path& file, const std::string& key) {
  const std::string sql = "SELECT value FROM progress WHERE key = '" + key + "'";
  return store_test::querySql(file, sql.c_str());
}

// The frame loop hands a frame over while the writer is writing its log line about a failed
// commit: however slow the log, the frame loop never waits for it.
TEST(SqliteProgressStoreWriter, AFrameIsHandedOverWhileTheWriterLogs) {
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  SqliteProgressStore store(file);
  store.setString("DL", "Tobu");
  store.endFrame();
  store.flush();
  WriteBlocker blocker(file);

  std::mutex mutex;
  std::condition_variable changed;
  bool logging = false;
  bool handedOver = false;
  bool sawHandOver = false;
  bool logged = false;
  const engine::ScopedLogSink slowLog([&](std::string_view) {
    std::unique_lock lock(mutex);
    if (logged) return;
    logging = true;
    changed.notify_all();
    // Far longer than a hand-over takes: only a hand-over stuck behind this line lets it run out.
    sawHandOver = changed.wait_for(lock, 10s, [&] { return handedOver; });
    logged = true;
    changed.notify_all();
  });

  store.setString("DL", "Kiv");
  store.endFrame();  // its commit fails on the lock, and the writer starts its log line
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, 60s, [&] { return logging; })) << "the failed commit was not logged";
  }
  store.setString("AA", "JP");
  store.endFrame();
  {
    std::unique_lock lock(mutex);
    handedOver = true;
    changed.notify_all();
    changed.wait(lock, [&] { return logged; });
    EXPECT_TRUE(sawHandOver) << "handing a frame over waited for the writer's log line";
  }
  blocker.release();
  store.endFrame();
  store.flush();
  EXPECT_EQ(store.committedFrames(), store.endedFrames());
  EXPECT_EQ(savedString(file, "DL"), "Kiv");
  EXPECT_EQ(savedString(file, "AA"), "JP");
}

void throwingLog(std::string_view) { throw std::runtime_error("the log cannot be written"); }

struct ThrowingLogCase {
  const char* name;
  // Makes the situation; what it returns (another copy of the game) lives through the case.
  std::function<std::unique_ptr<SqliteProgressStore>(const fs::path&)> prepare;
  bool persistent;
};

// A log that throws is as good as any other exception at the store's edge: the game starts, and
// it plays on, persistent wherever the file could still be used.
TEST(SqliteProgressStoreWriter, ALogThatThrowsNeverKeepsTheGameFromStarting) {
  const std::vector<ThrowingLogCase> cases = {
      {"a damaged file",
       [](const fs::path& file) {
         store_test::writeFile(file, std::string(4096, 'x'));
         return nullptr;
       },
       true},
      {"another program's database",
       [](const fs::path& file) {
         EXPECT_TRUE(store_test::makeDatabase(file, "CREATE TABLE notes(text)"));
         return nullptr;
       },
       false},
      {"no folder can be made",
       [](const fs::path& file) {
         fs::remove(file.parent_path());
         store_test::writeFile(file.parent_path(), "a file where a folder should be");
         return nullptr;
       },
       false},
      {"a second copy of the game",
       [](const fs::path& file) { return std::make_unique<SqliteProgressStore>(file); },
       false},
  };
  for (const ThrowingLogCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    const fs::path file = dir / "save" / "progress.sqlite3";
    fs::create_directory(file.parent_path());
    const std::unique_ptr<SqliteProgressStore> owner = c.prepare(file);
    const engine::ScopedLogSink throwing(throwingLog);
    std::optional<SqliteProgressStore> store;
    EXPECT_NO_THROW(store.emplace(file));
    if (!store) continue;
    EXPECT_EQ(store->persistent(), c.persistent);
    store->setString("DL", "Mipa");
    EXPECT_NO_THROW(store->endFrame());
    EXPECT_EQ(store->getString("DL"), "Mipa");
  }
}

// The writer's log line about a failed commit throws on the writer's own thread: the writer goes
// on, and once the file can be written again, everything waiting lands.
TEST(SqliteProgressStoreWriter, AWriterWhoseLogThrowsGoesOnSaving) {
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  SqliteProgressStore store(file);
  store.setString("DL", "Tobu");
  store.endFrame();
  store.flush();
  {
    const engine::ScopedLogSink throwing(throwingLog);
    WriteBlocker blocker(file);
    store.setString("DL", "Kiv");
    store.endFrame();
    store.flush();
    EXPECT_EQ(store.committedFrames(), 1u);
    blocker.release();
    store.endFrame();
    store.flush();
  }
  EXPECT_TRUE(store.persistent());
  EXPECT_EQ(store.committedFrames(), store.endedFrames());
  EXPECT_EQ(savedString(file, "DL"), "Kiv");
}

}  // namespace
