// The store's log of changes on its own: records come back newest value last, a round that starts
// again at the first block never takes an older round's records, and a record cut short or
// damaged ends the log there.

#include "platform/store/change_log.hpp"

#include <sqlite3.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/store/store_test_support.hpp"

namespace {

using platform::ChangeLog;
using platform::PendingRows;
using store_test::TempDir;

namespace fs = std::filesystem;

constexpr std::uint64_t kTag = 0x5eedf00d12345678ull;

PendingRows rowsOf(std::initializer_list<std::pair<const char*, engine::StoreValue>> rows) {
  PendingRows pending;
  std::uint32_t slot = 0;
  for (const auto& [key, value] : rows) pending.put(slot++, key, value);
  return pending;
}

std::string text(const ChangeLog::Found& found, std::string_view key) { return found.changes.getString(key, "none"); }

// Three records (the second of them over two blocks), numbered 1 to 3 after nothing folded.
fs::path writeThreeRecords(const TempDir& dir) {
  const fs::path store = dir / "progress.sqlite3";
  store_test::writeFile(store, "");
  std::optional<ChangeLog> log = ChangeLog::open(store, kTag, 0);
  EXPECT_TRUE(log);
  EXPECT_EQ(log->append(rowsOf({{"DL", std::string("Tobu")}, {"0", 3}})), SQLITE_OK);
  EXPECT_EQ(log->append(rowsOf({{"DL", std::string("Kiv")}, {"long", std::string(5000, 'x')}})), SQLITE_OK);
  EXPECT_EQ(log->append(rowsOf({{"CLICKEDOBJ", std::string("Cake")}, {"BLAST_X", 2.5f}})), SQLITE_OK);
  EXPECT_EQ(log->last(), 3u);
  return store;
}

TEST(ChangeLog, RecordsComeBackWithTheNewestValueOfEachKey) {
  const TempDir dir;
  const fs::path store = writeThreeRecords(dir);
  EXPECT_EQ(fs::file_size(ChangeLog::nameFor(store)), ChangeLog::kBlockSize * ChangeLog::kBlocks)
      << "made in full, so that a commit never makes it grow";
  const ChangeLog::Found found = ChangeLog::read(store, kTag, 0);
  EXPECT_TRUE(found.complete);
  EXPECT_EQ(found.last, 3u);
  EXPECT_EQ(text(found, "DL"), "Kiv");
  EXPECT_EQ(found.changes.getInt("0", -1), 3);
  EXPECT_EQ(text(found, "long"), std::string(5000, 'x'));
  EXPECT_EQ(text(found, "CLICKEDOBJ"), "Cake");
  EXPECT_EQ(found.changes.getFloat("BLAST_X", 0.0f), 2.5f);

  const ChangeLog::Found otherTag = ChangeLog::read(store, kTag + 1, 0);
  EXPECT_TRUE(otherTag.changes.empty()) << "a log that belongs to another file";
  EXPECT_EQ(otherTag.last, 0u);
  const ChangeLog::Found none = ChangeLog::read(dir / "missing.sqlite3", kTag, 7);
  EXPECT_TRUE(none.complete && none.changes.empty());
  EXPECT_EQ(none.last, 7u);
}

// SQLite's file layer moves no more than its largest page at a time; a record goes whole however
// long it is.
TEST(ChangeLog, ARecordOfManyPagesComesBackWhole) {
  const TempDir dir;
  const fs::path store = dir / "progress.sqlite3";
  store_test::writeFile(store, "");
  std::string value(200'000, 'v');
  for (std::size_t i = 0; i < value.size(); i += 997) value[i] = static_cast<char>('a' + i % 26);
  {
    std::optional<ChangeLog> log = ChangeLog::open(store, kTag, 0);
    ASSERT_TRUE(log);
    ASSERT_EQ(log->append(rowsOf({{"big", value}})), SQLITE_OK);
    ASSERT_EQ(log->append(rowsOf({{"after", 1}})), SQLITE_OK);
  }
  const ChangeLog::Found found = ChangeLog::read(store, kTag, 0);
  EXPECT_EQ(found.last, 2u);
  EXPECT_EQ(text(found, "big"), value);
  EXPECT_EQ(found.changes.getInt("after", 0), 1);
}

// After a fold the log starts again at its first block: what the older round left further on
// carries lower numbers and is never taken, nor is that round read again once folded.
TEST(ChangeLog, ARoundAfterAFoldNeverTakesTheOlderRound) {
  const TempDir dir;
  const fs::path store = writeThreeRecords(dir);
  EXPECT_TRUE(ChangeLog::read(store, kTag, 3).changes.empty()) << "everything folded";
  {
    std::optional<ChangeLog> log = ChangeLog::open(store, kTag, 3);
    ASSERT_TRUE(log);
    ASSERT_EQ(log->append(rowsOf({{"AA", std::string("JP")}})), SQLITE_OK);
  }
  const ChangeLog::Found found = ChangeLog::read(store, kTag, 3);
  EXPECT_EQ(found.last, 4u);
  EXPECT_EQ(text(found, "AA"), "JP");
  EXPECT_EQ(found.changes.size(), 1u) << "nothing of records 2 and 3, still lying further on";
}

TEST(ChangeLog, AFullLogHasNoRoomAndWritesNothing) {
  const TempDir dir;
  const fs::path store = dir / "progress.sqlite3";
  store_test::writeFile(store, "");
  std::optional<ChangeLog> log = ChangeLog::open(store, kTag, 0);
  ASSERT_TRUE(log);
  EXPECT_EQ(log->append(rowsOf({{"huge", std::string(ChangeLog::kBlockSize * ChangeLog::kBlocks, 'h')}})),
            ChangeLog::kNoRoom);
  for (std::size_t i = 0; i < ChangeLog::kBlocks; ++i) ASSERT_EQ(log->append(rowsOf({{"n", 1}})), SQLITE_OK) << i;
  EXPECT_EQ(log->append(rowsOf({{"n", 2}})), ChangeLog::kNoRoom);
  EXPECT_EQ(log->last(), ChangeLog::kBlocks);
  EXPECT_EQ(ChangeLog::read(store, kTag, 0).last, ChangeLog::kBlocks);
  log->restart();
  EXPECT_EQ(log->append(rowsOf({{"n", 3}})), SQLITE_OK);
  EXPECT_EQ(ChangeLog::read(store, kTag, ChangeLog::kBlocks).changes.getInt("n", -1), 3);
}

// Its records all folded, a log is made, grown or cut to the length asked for, and its records go
// from the first block on: an older game's 256 KiB grow to the long log, the long log of a store
// that came from the desktop is cut to the browser's short one.
TEST(ChangeLog, ALogIsMadeGrownOrCutToTheLengthAskedFor) {
  struct Case {
    const char* name;
    std::optional<std::size_t> bytesBefore;  // nothing: no log yet
    std::size_t blocks;
  };
  constexpr std::size_t kShort = ChangeLog::kShortBlocks * ChangeLog::kBlockSize;
  constexpr std::size_t kLong = ChangeLog::kBlocks * ChangeLog::kBlockSize;
  const std::vector<Case> cases = {
      {"a new log", std::nullopt, ChangeLog::kBlocks},
      {"an older game's log", kShort, ChangeLog::kBlocks},
      {"a log cut off inside a block", 5000, ChangeLog::kBlocks},
      {"a long log where the short one is asked for", kLong, ChangeLog::kShortBlocks},
      {"a long log longer than asked for", kLong + 3 * ChangeLog::kBlockSize, ChangeLog::kBlocks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    const fs::path store = dir / "progress.sqlite3";
    store_test::writeFile(store, "");
    if (c.bytesBefore) store_test::writeFile(ChangeLog::nameFor(store), std::string(*c.bytesBefore, 'x'));
    {
      std::optional<ChangeLog> log = ChangeLog::open(store, kTag, 9, c.blocks);
      ASSERT_TRUE(log);
      EXPECT_EQ(fs::file_size(ChangeLog::nameFor(store)), c.blocks * ChangeLog::kBlockSize);
      // A record that takes every block, then one that finds no room.
      const std::string filling(c.blocks * ChangeLog::kBlockSize - 100, 'f');
      ASSERT_EQ(log->append(rowsOf({{"filling", filling}})), SQLITE_OK);
      EXPECT_EQ(log->append(rowsOf({{"n", 2}})), ChangeLog::kNoRoom) << "no more than its length";
    }
    const ChangeLog::Found found = ChangeLog::read(store, kTag, 9);
    EXPECT_EQ(found.last, 10u);
    EXPECT_EQ(text(found, "filling").size(), c.blocks * ChangeLog::kBlockSize - 100);
  }
}

// A record cut short or damaged, as a crash in the middle of its write leaves it, ends the log:
// the records before it are taken, none after it.
TEST(ChangeLog, ADamagedRecordEndsTheLog) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
    std::uint64_t last;  // the last record still read
  };
  const auto flipAt = [](std::size_t at) {
    return [at](const fs::path& log) {
      std::string bytes = store_test::readFile(log);
      bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
      store_test::writeFile(log, bytes);
    };
  };
  const std::size_t block = ChangeLog::kBlockSize;
  const std::vector<Case> cases = {
      {"a byte of the first record's key", flipAt(26), 0},
      {"the second record's number", flipAt(block + 16), 1},
      {"the second record's second block", flipAt(2 * block + 100), 1},
      {"the third record's hash", flipAt(3 * block + 24 + 30), 2},
      {"cut inside the second record", [](const fs::path& log) { fs::resize_file(log, ChangeLog::kBlockSize + 600); }, 1},
      {"cut after the second record", [](const fs::path& log) { fs::resize_file(log, 3 * ChangeLog::kBlockSize); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    const fs::path store = writeThreeRecords(dir);
    c.damage(ChangeLog::nameFor(store));
    const ChangeLog::Found found = ChangeLog::read(store, kTag, 0);
    EXPECT_TRUE(found.complete) << "damage is no failure to read";
    EXPECT_EQ(found.last, c.last);
    EXPECT_EQ(found.changes.contains("DL"), c.last >= 1);
    EXPECT_EQ(found.changes.contains("long"), c.last >= 2);
    EXPECT_EQ(found.changes.contains("CLICKEDOBJ"), c.last >= 3);
  }
}

}  // namespace
