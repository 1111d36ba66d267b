// The record of recent changes beside the table of rows: what a start finds in it goes over the
// rows, a damaged one costs only its own entries, and it is folded into the rows when it grows
// too long, when the store closes and when a start finds one, so that a file at rest is rows.

#include <fmt/format.h>

#include <bit>
#include <functional>

#include "platform/sqlite_progress_store.hpp"
#include "tests/platform/store_inspection.hpp"
#include "tests/platform/store_test_support.hpp"

namespace {

using platform::SqliteProgressStore;
using store_test::LogCapture;
using store_test::TempDir;

namespace fs = std::filesystem;

std::optional<std::string> inRows(const fs::path& file, const std::string& key) {
  const std::string sql = "SELECT value FROM progress WHERE key = '" + key + "'";
  return store_test::querySql(file, sql.c_str());
}

std::optional<std::string> recordCount(const fs::path& file) {
  return store_test::querySql(file, "SELECT count(*) FROM recent_changes");
}

// The file and its log copied while the store has them open, as a game killed between two frames
// leaves them: "DL" and "AA" in the rows, and a record holding a newer "DL" and a new "CLICKEDOBJ".
void writeKilledGame(const fs::path& dir, const fs::path& copy) {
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
  fs::copy_file(file, copy);
  fs::copy_file(file.string() + "-wal", copy.string() + "-wal");
}

TEST(SqliteProgressStoreRecentChanges, AStartAppliesTheRecordOverTheRowsAndFoldsIt) {
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  writeKilledGame(dir.path(), file);
  ASSERT_EQ(inRows(file, "DL"), "Tobu") << "the newer value is in the record alone";
  ASSERT_EQ(inRows(file, "CLICKEDOBJ"), std::nullopt);
  ASSERT_EQ(recordCount(file), "1");
  {
    const LogCapture log;
    const SqliteProgressStore store(file);
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(store.getString("DL"), "Kiv") << "the record's value wins over the row's";
    EXPECT_EQ(store.getString("AA"), "JP") << "a key in the rows alone";
    EXPECT_EQ(store.getString("CLICKEDOBJ"), "Cake") << "a key in the record alone";
    EXPECT_EQ(recordCount(file), "0") << "folded as the file opened";
    EXPECT_EQ(inRows(file, "DL"), "Kiv");
    EXPECT_EQ(inRows(file, "CLICKEDOBJ"), "Cake");
  }
  EXPECT_EQ(store_test::querySql(file, "PRAGMA quick_check"), "ok");
}

// Sets the record's column to `bytes`, as a blob or as text.
void setRecord(const fs::path& file, std::string_view bytes, bool asText) {
  const platform::sqlite::Database db = platform::sqlite::open(file, SQLITE_OPEN_READWRITE);
  const platform::sqlite::Statement write =
      platform::sqlite::prepare(db.get(), "REPLACE INTO recent_changes(id, entries) VALUES(1, ?1)");
  ASSERT_TRUE(write);
  if (asText) {
    ASSERT_EQ(platform::sqlite::bindText(write.get(), 1, bytes), SQLITE_OK);
  } else {
    ASSERT_EQ(sqlite3_bind_blob64(write.get(), 1, bytes.data(), bytes.size(), SQLITE_TRANSIENT), SQLITE_OK);
  }
  ASSERT_EQ(platform::sqlite::runOnce(write.get()), SQLITE_OK);
}

struct RecordDamage {
  const char* name;
  std::function<void(const fs::path&, std::string)> damage;  // given the file and its whole record
};

// A damaged record costs its own entries, with the one line about entries that cannot be read;
// the rows are used, and the next start finds a sound file.
TEST(SqliteProgressStoreRecentChanges, ADamagedRecordCostsOnlyItsOwnEntries) {
  const std::vector<RecordDamage> cases = {
      {"a byte flipped",
       [](const fs::path& file, std::string record) {
         record[record.size() / 2] = static_cast<char>(record[record.size() / 2] ^ 0x20);
         setRecord(file, record, false);
       }},
      {"cut short", [](const fs::path& file, std::string record) { setRecord(file, record.substr(0, 5), false); }},
      {"empty", [](const fs::path& file, const std::string&) { setRecord(file, "", false); }},
      {"text instead of a blob", [](const fs::path& file, const std::string& record) { setRecord(file, record, true); }},
  };
  for (const RecordDamage& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    const fs::path file = dir / "progress.sqlite3";
    writeKilledGame(dir.path(), file);
    const std::optional<std::string> record = store_test::querySql(file, "SELECT entries FROM recent_changes");
    ASSERT_TRUE(record);
    c.damage(file, *record);
    {
      const LogCapture log;
      const SqliteProgressStore store(file);
      EXPECT_TRUE(store.persistent());
      EXPECT_EQ(log.lines(), std::vector<std::string>{"progress store: 1 saved entries could not be read"});
      EXPECT_EQ(store.getString("DL"), "Tobu") << "the row's value, as the record's is lost";
      EXPECT_EQ(store.getString("AA"), "JP");
      EXPECT_FALSE(store.hasKey("CLICKEDOBJ"));
    }
    EXPECT_TRUE(fs::exists(file)) << "the file stays in its place";
    EXPECT_TRUE(store_test::filesStartingWith(dir.path(), "progress.sqlite3.broken-").empty());
    const LogCapture log;
    const SqliteProgressStore next(file);
    EXPECT_TRUE(log.lines().empty()) << "the damaged record went with the fold";
    EXPECT_EQ(next.getString("AA"), "JP");
  }
}

// A file damaged elsewhere is salvaged row by row; a whole record goes over what is salvaged, a
// damaged one is left out as a damaged row is.
TEST(SqliteProgressStoreRecentChanges, SalvageTakesTheRecordWhenItIsWhole) {
  struct Case {
    const char* name;
    bool damageRecord;
  };
  for (const Case c : {Case{"a whole record", false}, Case{"a damaged record", true}}) {
    SCOPED_TRACE(c.name);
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
    // The record a killed game left ("DL" newer, "CLICKEDOBJ" new) goes into this file.
    writeKilledGame(dir.path(), dir / "killed.sqlite3");
    const std::optional<std::string> record =
        store_test::querySql(dir / "killed.sqlite3", "SELECT entries FROM recent_changes");
    ASSERT_TRUE(record);
    std::string bytes = *record;
    if (c.damageRecord) bytes[bytes.size() - 1] = static_cast<char>(bytes[bytes.size() - 1] ^ 1);
    setRecord(file, bytes, false);
    fs::resize_file(file, fs::file_size(file) - 4096);

    const LogCapture log;
    const SqliteProgressStore store(file);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("set aside"), std::string::npos) << log.lines()[0];
    EXPECT_EQ(store.getString("AA"), "JP");
    EXPECT_EQ(store.getString("DL"), c.damageRecord ? "Tobu" : "Kiv");
    EXPECT_EQ(store.hasKey("CLICKEDOBJ"), !c.damageRecord);
  }
}

// A file of the first version, rows alone, keeps every value and is given its record in place.
TEST(SqliteProgressStoreRecentChanges, AFirstVersionFileIsUpgradedWithItsValues) {
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  const std::string rows = fmt::format(
      "PRAGMA journal_mode = WAL;"
      "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL);"
      "INSERT INTO progress VALUES('DL', 0, 'Tobu'), ('0', 1, -7), ('BLAST_X', 2, {});"
      "PRAGMA user_version = 1;",
      std::bit_cast<std::uint32_t>(2.5f));
  ASSERT_TRUE(store_test::makeDatabase(file, rows.c_str()));
  {
    const LogCapture log;
    SqliteProgressStore store(file);
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(store.getString("DL"), "Tobu");
    EXPECT_EQ(store.getInt("0"), -7);
    EXPECT_EQ(store.getFloat("BLAST_X"), 2.5f);
    EXPECT_EQ(store_test::queryWhileOpen(file, "PRAGMA user_version"), "2");
    store.setString("AA", "JP");
    store.endFrame();
    store.flush();
    EXPECT_EQ(store.committedFrames(), 1u);
  }
  const SqliteProgressStore reopened(file);
  EXPECT_EQ(reopened.getString("DL"), "Tobu");
  EXPECT_EQ(reopened.getString("AA"), "JP");
  EXPECT_EQ(reopened.getFloat("BLAST_X"), 2.5f);
}

// Frames of small changes go into the record, which never outgrows its page: once it would, the
// commit folds it into the rows; closing folds what is left. Every value is in the file as last
// written all along.
TEST(SqliteProgressStoreRecentChanges, TheRecordIsFoldedWhenItGrowsTooLongAndOnClosing) {
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  constexpr int kFrames = 80;
  int folds = 0;
  {
    SqliteProgressStore store(file);
    std::size_t rowsBefore = 0;
    for (int frame = 1; frame <= kFrames; ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      store.setString("key." + std::to_string(frame), std::string(60, 'v') + std::to_string(frame));
      store.setInt("frame", frame);
      store.endFrame();
      store.flush();
      const std::optional<std::string> length =
          store_test::queryWhileOpen(file, "SELECT coalesce(max(length(entries)), 0) FROM recent_changes");
      ASSERT_TRUE(length);
      EXPECT_LE(std::stoul(*length), 3072u) << "the record stays within its page";
      const std::size_t rows = std::stoul(store_test::queryWhileOpen(file, "SELECT count(*) FROM progress").value());
      if (rows > rowsBefore) {
        ++folds;
        EXPECT_EQ(*length, "0") << "a fold empties the record";
        EXPECT_EQ(rows, static_cast<std::size_t>(frame + 1)) << "a fold writes every key";
      }
      rowsBefore = rows;
      EXPECT_EQ(store_test::savedWhileOpen(file, "frame"), std::to_string(frame));
      EXPECT_EQ(store_test::savedWhileOpen(file, "key." + std::to_string(frame)),
                std::string(60, 'v') + std::to_string(frame));
    }
    EXPECT_EQ(store.commits(), static_cast<std::uint64_t>(kFrames)) << "one commit a frame, folding or not";
  }
  EXPECT_GE(folds, 1) << "the record never grew long enough to be folded";
  EXPECT_LT(folds, kFrames / 10) << "most frames wrote the record alone";
  EXPECT_EQ(recordCount(file), "0") << "closing folds the record";
  EXPECT_EQ(inRows(file, "frame"), std::to_string(kFrames));
  for (int frame = 1; frame <= kFrames; ++frame) {
    EXPECT_EQ(inRows(file, "key." + std::to_string(frame)), std::string(60, 'v') + std::to_string(frame));
  }
}

}  // namespace
