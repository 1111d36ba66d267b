#include <fmt/format.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <variant>

#include "engine/store_map.hpp"
#include "platform/store/change_log.hpp"
#include "platform/store/sqlite_progress_store.hpp"
#include "tests/platform/store/store_inspection.hpp"
#include "tests/platform/store/store_test_support.hpp"
#include "tests/platform/store/vfs_shim.hpp"

namespace {

using platform::ChangeLog;
using platform::SqliteProgressStore;
using store_test::TempDir;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A value longer than the whole log, so that the frame's commit folds the recent changes into the
// rows.
void writeFoldingValue(SqliteProgressStore& store, int frame) {
  store.setString("padding", std::to_string(frame) + std::string(ChangeLog::kBlockSize * ChangeLog::kBlocks, 'p'));
}

// Holds the file's write lock, as another program's open transaction would: folds fail (after
// the store's wait for the lock) until it is released.
class WriteBlocker {
public:
  explicit WriteBlocker(const fs::path& file) : db_(platform::sqlite::open(file, SQLITE_OPEN_READWRITE)) {
    EXPECT_EQ(db_ ? platform::sqlite::execute(db_.get(), "BEGIN IMMEDIATE") : SQLITE_CANTOPEN, SQLITE_OK);
  }
  void release() { db_.reset(); }

private:
  platform::sqlite::Database db_;
};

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
  writeFoldingValue(store, 2);
  store.endFrame();  // its commit folds, fails on the lock, and the writer starts its log line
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
  EXPECT_EQ(store_test::savedWhileOpen(file, "DL"), "Kiv");
  EXPECT_EQ(store_test::savedWhileOpen(file, "AA"), "JP");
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
    writeFoldingValue(store, 2);
    store.endFrame();
    store.flush();
    EXPECT_EQ(store.committedFrames(), 1u);
    blocker.release();
    store.endFrame();
    store.flush();
  }
  EXPECT_TRUE(store.persistent());
  EXPECT_EQ(store.committedFrames(), store.endedFrames());
  EXPECT_EQ(store_test::savedWhileOpen(file, "DL"), "Kiv");
}

// Holds the writer inside a commit: the sync of the store's change log (or, for a fold, of
// SQLite's own log) waits, once held, until the test
// lets it go (or a minute has passed, so that a failing test never hangs), and then goes through
// or fails as a disk's would.
class HeldSyncVfs final : public store_test::VfsShim {
public:
  enum class Sync { Succeeds, Fails };

  void hold() {
    const std::lock_guard lock(mutex_);
    holding_ = true;
  }
  [[nodiscard]] bool waitForHeldSync() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 60s, [&] { return waiting_; });
  }
  void release(Sync outcome) {
    const std::lock_guard lock(mutex_);
    holding_ = false;
    failing_ = outcome == Sync::Fails;
    changed_.notify_all();
  }

private:
  int sync(File& f, int flags) override {
    if ((f.flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0) {
      std::unique_lock lock(mutex_);
      waiting_ = holding_;
      changed_.notify_all();
      changed_.wait_for(lock, 60s, [&] { return !holding_; });
      waiting_ = false;
      if (std::exchange(failing_, false)) return SQLITE_IOERR_FSYNC;
    }
    return VfsShim::sync(f, flags);
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool holding_ = false;
  bool waiting_ = false;
  bool failing_ = false;
};

// The frame loop never waits for a commit under way: what it changes meanwhile waits in the
// writer's queue and lands with the next commit, the newest value of a key winning.
TEST(SqliteProgressStoreWriter, ChangesMadeDuringACommitLandWithTheNextOne) {
  HeldSyncVfs vfs;
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  SqliteProgressStore store(file);
  store.setString("DL", "Tobu");
  store.endFrame();
  store.flush();

  vfs.hold();
  store.setString("DL", "Kiv");
  store.setInt("0", 1);
  store.endFrame();
  EXPECT_TRUE(vfs.waitForHeldSync()) << "the second frame's commit never reached its sync";
  store.setString("DL", "Mipa");
  store.setString("AA", "JP");
  store.endFrame();
  EXPECT_EQ(store.getString("DL"), "Mipa");
  EXPECT_EQ(store.committedFrames(), 1u) << "a frame counts as saved only once its commit is done";
  vfs.release(HeldSyncVfs::Sync::Succeeds);
  store.flush();

  EXPECT_EQ(store.commits(), 3u) << "one commit per frame that changed something";
  EXPECT_EQ(store.committedFrames(), store.endedFrames());
  EXPECT_EQ(store_test::savedWhileOpen(file, "DL"), "Mipa");
  EXPECT_EQ(store_test::savedWhileOpen(file, "AA"), "JP");
  EXPECT_EQ(store_test::savedWhileOpen(file, "0"), "1");
}

// A batch whose commit failed goes again behind the frames handed over while it was being
// written: a key those frames rewrote keeps its newest value, and a key only the failed batch
// held still lands.
TEST(SqliteProgressStoreWriter, AFailedBatchLandsLaterWithoutUndoingNewerWrites) {
  HeldSyncVfs vfs;
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  SqliteProgressStore store(file);
  store.setString("DL", "Tobu");
  store.setString("AA", "JP");
  store.endFrame();
  store.flush();

  vfs.hold();
  store.setString("DL", "Kiv");
  store.setString("CLICKEDOBJ", "Cake");
  store.endFrame();
  EXPECT_TRUE(vfs.waitForHeldSync()) << "the second frame's commit never reached its sync";
  store.setString("DL", "Mipa");
  store.setInt("VechicleOrPropNumber", 4);
  store.endFrame();
  {
    const store_test::LogCapture quiet;
    vfs.release(HeldSyncVfs::Sync::Fails);
    store.flush();
  }
  EXPECT_EQ(store.committedFrames(), store.endedFrames());
  EXPECT_EQ(store_test::savedWhileOpen(file, "DL"), "Mipa");
  EXPECT_EQ(store_test::savedWhileOpen(file, "CLICKEDOBJ"), "Cake");
  EXPECT_EQ(store_test::savedWhileOpen(file, "VechicleOrPropNumber"), "4");
  EXPECT_EQ(store_test::savedWhileOpen(file, "AA"), "JP");
}

std::optional<std::string> inRows(const fs::path& file, const std::string& key) {
  const std::string sql = "SELECT value FROM progress WHERE key = '" + key + "'";
  return store_test::querySql(file, sql.c_str());
}

std::optional<std::string> rowOf(const fs::path& file, const std::string& key) {
  const std::string sql = "SELECT rowid FROM progress WHERE key = '" + key + "'";
  return store_test::querySql(file, sql.c_str());
}

// The writer remembers where each key's row is, and writes the rows by their numbers when it folds
// the recent changes into them. Another program may have moved or removed rows meanwhile (the
// store holds its file, but SQLite lets others write it): a row found holding another key is never
// written over, and every key still lands once, under its own name.
TEST(SqliteProgressStoreWriter, RowsMovedOrRemovedByAnotherProgramAreFoundByTheirKeys) {
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  SqliteProgressStore store(file);
  const std::vector<std::string> keys = {"DL", "AA", "CLICKEDOBJ", "VORPNAME", "GOINGHOME"};
  for (int frame = 1; frame <= 2; ++frame) {
    for (const std::string& key : keys) store.setString(key, key + std::to_string(frame));
    writeFoldingValue(store, frame);
    store.endFrame();
    store.flush();
  }
  // "DL" and "AA" swap their rows; "CLICKEDOBJ" goes.
  const std::optional<std::string> dlRow = rowOf(file, "DL");
  const std::optional<std::string> aaRow = rowOf(file, "AA");
  ASSERT_TRUE(dlRow && aaRow);
  const std::string edit = fmt::format(
      "BEGIN; DELETE FROM progress WHERE key IN ('DL', 'AA', 'CLICKEDOBJ');"
      "INSERT INTO progress(rowid, key, kind, value) VALUES ({}, 'AA', 0, 'AA2'), ({}, 'DL', 0, 'DL2'); COMMIT;",
      *dlRow, *aaRow);
  ASSERT_TRUE(store_test::runSql(file, edit.c_str()));

  for (int frame = 3; frame <= 4; ++frame) {
    for (const std::string_view key : {"DL", "CLICKEDOBJ", "VORPNAME", "GOINGHOME"}) {
      store.setString(key, std::string(key) + std::to_string(frame));
    }
    writeFoldingValue(store, frame);
    store.endFrame();
    store.flush();
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_EQ(store.committedFrames(), store.endedFrames());
    EXPECT_EQ(inRows(file, "DL"), "DL" + std::to_string(frame));
    EXPECT_EQ(inRows(file, "AA"), "AA2") << "the row that now holds another key was left alone";
    EXPECT_EQ(inRows(file, "CLICKEDOBJ"), "CLICKEDOBJ" + std::to_string(frame));
    EXPECT_EQ(inRows(file, "GOINGHOME"), "GOINGHOME" + std::to_string(frame));
    EXPECT_EQ(store_test::querySql(file, "SELECT count(*) FROM progress"), "6") << "every key has one row";
  }
}

engine::StoreValue valueFor(int key, int frame) {
  switch (key % 3) {
    case 0:
      return std::string(static_cast<std::size_t>(key % 7), 'x') + std::to_string(frame);
    case 1:
      return key * 1000 + frame;
    default:
      return static_cast<float>(key) + 0.25f * static_cast<float>(frame);
  }
}

void write(engine::ProgressStore& store, const std::string& key, const engine::StoreValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) store.setString(key, *text);
  if (const auto* number = std::get_if<std::int32_t>(&value)) store.setInt(key, *number);
  if (const auto* number = std::get_if<float>(&value)) store.setFloat(key, *number);
}

bool holds(const engine::ProgressStore& store, const std::string& key, const engine::StoreValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return store.stringEquals(key, *text);
  if (const auto* number = std::get_if<std::int32_t>(&value)) return store.getInt(key, *number + 1) == *number;
  return store.getFloat(key, -1.0f) == std::get<float>(value);
}

struct Session {
  const char* name;
  int firstKey;  // each frame writes keys firstKey … lastKey - 1
  int lastKey;
  int frames;
};

// Frames of many keys, some first written in a later frame or a later run (already in the file,
// written for the first time since it opened): every value lands as last written.
TEST(SqliteProgressStoreWriter, FramesOfManyKeysLandWhole) {
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  const std::vector<Session> sessions = {
      {"a first run of 150 keys", 0, 150, 3},
      {"a later run: 37 of them and 20 new ones", 113, 170, 2},
      {"one key", 5, 6, 2},
  };
  engine::StoreMap expected;
  int frame = 0;
  for (const Session& session : sessions) {
    SCOPED_TRACE(session.name);
    {
      SqliteProgressStore store(file);
      for (int f = 0; f < session.frames; ++f) {
        ++frame;
        for (int key = session.firstKey; key < session.lastKey; ++key) {
          const engine::StoreValue value = valueFor(key, frame);
          write(store, "key." + std::to_string(key), value);
          expected.set("key." + std::to_string(key), value);
        }
        store.endFrame();
      }
      store.flush();
      EXPECT_EQ(store.committedFrames(), store.endedFrames());
    }
    const SqliteProgressStore reopened(file);
    for (const auto& [key, value] : expected) EXPECT_TRUE(holds(reopened, key, value)) << key;
    EXPECT_EQ(store_test::querySql(file, "SELECT count(*) FROM progress"), std::to_string(expected.size()));
  }
}

}  // namespace
