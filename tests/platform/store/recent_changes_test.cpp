/*
 * Checks that a record built from pending rows decodes to the same keys and values, and that a
 * damaged record is refused. One set of rows feeds both tests: the shared helper turns it into
 * bytes, with an 8-byte hash at the end, and decode turns those back into a map that is searched
 * by key.
 */
#include "platform/store/recent_changes.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <string>
#include <vector>

#include "tests/platform/store/second_version_record.hpp"

namespace {

using platform::PendingRows;
namespace recent_changes = platform::recent_changes;

// Values that must come back bit for bit: empty and NUL-holding texts, the integer extremes, a
// NaN with a payload, minus zero, a key long enough for a length of several bytes.
PendingRows awkwardRows() {
  PendingRows rows;
  rows.put(0, "DL", engine::StoreValue(std::string("Tobu")));
  rows.put(1, "", engine::StoreValue(std::string()));
  // The lengths are given because a string built from a bare literal would stop at the first NUL
  // and leave "nul" instead of 7 characters.
  rows.put(2, std::string("nul\0key", 7), engine::StoreValue(std::string("a\0b", 3)));
  rows.put(3, "min", engine::StoreValue(std::numeric_limits<std::int32_t>::min()));
  rows.put(4, "max", engine::StoreValue(std::numeric_limits<std::int32_t>::max()));
  rows.put(5, "nan", engine::StoreValue(std::bit_cast<float>(0x7fc12345u)));
  rows.put(6, "minus zero", engine::StoreValue(-0.0f));
  rows.put(7, std::string(300, 'k'), engine::StoreValue(std::string(200, 'v')));
  return rows;
}

TEST(RecentChanges, EveryValueComesBackExactly) {
  const PendingRows rows = awkwardRows();
  const std::string record = store_test::secondVersionRecord(rows);
  const std::optional<engine::StoreMap> decoded = recent_changes::decode(record);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->size(), rows.pending().size());
  for (const std::uint32_t slot : rows.pending()) {
    const PendingRows::Row& row = rows.row(slot);
    const engine::StoreValue* value = decoded->find(row.key);
    ASSERT_NE(value, nullptr) << row.key;
    EXPECT_TRUE(engine::sameStoreValue(*value, row.value)) << row.key;
  }

  const std::string none = store_test::secondVersionRecord(PendingRows());
  EXPECT_EQ(none.size(), recent_changes::kEmptySize);
  const std::optional<engine::StoreMap> empty = recent_changes::decode(none);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

// Whatever part of a record is lost or changed, nothing of it is taken.
TEST(RecentChanges, ADamagedRecordGivesNothing) {
  const std::string record = store_test::secondVersionRecord(awkwardRows());
  // Stops one short of the full length, since the whole record must decode; length 0 covers empty
  // input.
  for (std::size_t length = 0; length < record.size(); ++length) {
    EXPECT_FALSE(recent_changes::decode(std::string_view(record).substr(0, length))) << "cut to " << length;
  }
  for (std::size_t at = 0; at < record.size(); ++at) {
    // The masks change the lowest bit, the highest bit and all eight. None is zero, so the byte
    // always differs from the original.
    for (const unsigned flip : {0x01u, 0x80u, 0xffu}) {
      std::string damaged = record;
      damaged[at] = static_cast<char>(damaged[at] ^ flip);
      EXPECT_FALSE(recent_changes::decode(damaged)) << "byte " << at << " flipped by " << flip;
    }
  }
  EXPECT_FALSE(recent_changes::decode(record + "x")) << "a byte too many";
}

}  // namespace
