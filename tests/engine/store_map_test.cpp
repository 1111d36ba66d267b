/*
 * Checks the typed key-value map and the in-memory progress store that exposes one through
 * values(). A value is read back only as the type it was written as, and any other read yields the
 * caller's default. Writes report or count only real changes, with floats compared by their bits.
 * The StoreMap tests add merging, copying, growth and iteration order.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/memory_progress_store.hpp"
#include "engine/store_map.hpp"

namespace {

using engine::MemoryProgressStore;
using engine::StoreValue;

float fromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }
// Floats are compared through their bits because == cannot tell 0.0 from -0.0 and finds a NaN
// unequal even to itself.
std::uint32_t bitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }

// Picks the setter from the type the value holds. A variant holds one alternative at a time, so at
// most one of these branches writes.
void write(engine::ProgressStore& store, std::string_view key, const StoreValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) store.setString(key, *text);
  if (const auto* number = std::get_if<std::int32_t>(&value)) store.setInt(key, *number);
  if (const auto* number = std::get_if<float>(&value)) store.setFloat(key, *number);
}

TEST(MemoryProgressStore, AbsentKeysReadAsTheReadersDefault) {
  const MemoryProgressStore store;
  EXPECT_FALSE(store.hasKey("DL"));
  EXPECT_EQ(store.getString("DL"), "");
  EXPECT_EQ(store.getString("CHARRESET", "YES"), "YES") << "a reader may name its own default";
  EXPECT_EQ(store.getInt("0"), 0);
  EXPECT_EQ(store.getInt("0", -7), -7);
  // Compared by bits, so a default of minus zero would fail here.
  EXPECT_EQ(bitsOf(store.getFloat("BLAST_X")), bitsOf(0.0f));
  EXPECT_EQ(store.getFloat("BLAST_X", 2.5f), 2.5f);
  EXPECT_FALSE(store.stringEquals("DL", "")) << "an absent key equals no string, not even the empty one";
}

TEST(MemoryProgressStore, KeysAreMatchedByTheirExactBytes) {
  MemoryProgressStore store;
  store.setString("DL", "Tobu");
  const std::string longer = "DLX";
  // The view is not ended by a terminator: the next byte is the X of DLX. The lookup must go by
  // the view's length, or it would search for the longer key.
  EXPECT_TRUE(store.hasKey(std::string_view(longer).substr(0, 2))) << "a view into a longer text";
  EXPECT_FALSE(store.hasKey("dl")) << "keys are case-sensitive";
  EXPECT_FALSE(store.hasKey("D"));
  EXPECT_TRUE(store.stringEquals("DL", "Tobu"));
  EXPECT_FALSE(store.stringEquals("DL", "tobu"));
  // The empty string is a key like any other.
  store.setString("", "empty key");
  EXPECT_EQ(store.getString(""), "empty key");
}

// Written as one type, read as another: the reader's default, while the key stays present.
TEST(MemoryProgressStore, ReadingAnotherTypeYieldsTheDefault) {
  MemoryProgressStore store;
  store.setString("text", "12");
  store.setInt("int", 12);
  store.setFloat("float", 12.0f);

  // Nothing is converted, even where it could be: the text 12 does not read as the number 12, nor
  // the int 12 as a float.
  EXPECT_EQ(store.getInt("text", -1), -1);
  EXPECT_EQ(store.getFloat("text", -1.0f), -1.0f);
  EXPECT_EQ(store.getString("int", "none"), "none");
  EXPECT_EQ(store.getFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(store.getString("float", "none"), "none");
  EXPECT_EQ(store.getInt("float", -1), -1);
  EXPECT_FALSE(store.stringEquals("int", "12"));
  EXPECT_TRUE(store.hasKey("text") && store.hasKey("int") && store.hasKey("float"));

  store.setString("int", "now text");
  EXPECT_EQ(store.getInt("int", -1), -1) << "a new type replaces the old value";
  EXPECT_EQ(store.getString("int"), "now text");
}

struct WriteCase {
  const char* name;
  StoreValue first;
  StoreValue second;
  bool changes;
};

// Whether a second write changes anything is what decides whether it has to reach the disk.
TEST(MemoryProgressStore, OnlyAWriteThatChangesTheValueCounts) {
  // A plain == would call this NaN different from itself and count each repeated write as a
  // change.
  const float nan = fromBits(0x7fc00001u);
  // The type belongs to the value, so 1 followed by 1.0f is a change although the numbers are
  // equal. The two zeros also compare equal as numbers, yet differ in their sign bit and count as
  // a change.
  const std::vector<WriteCase> cases = {
      {"same string", std::string("YES"), std::string("YES"), false},
      {"other string", std::string("YES"), std::string("NO"), true},
      {"empty string again", std::string(), std::string(), false},
      {"same int", 5, 5, false},
      {"other int", 5, 6, true},
      {"same float", 1.5f, 1.5f, false},
      {"same NaN bits", nan, nan, false},
      {"NaN of other bits", nan, fromBits(0x7fc00002u), true},
      {"plus zero then minus zero", 0.0f, -0.0f, true},
      {"minus zero again", -0.0f, -0.0f, false},
      {"int then float of the same number", 1, 1.0f, true},
      {"text then int", std::string("1"), 1, true},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store for each case starts the count at zero, so the first write makes it 1 and the
    // second leaves it there or makes it 2.
    MemoryProgressStore store;
    write(store, "key", c.first);
    ASSERT_EQ(store.changingWrites(), 1u) << "a new key is a change";
    write(store, "key", c.second);
    EXPECT_EQ(store.changingWrites(), c.changes ? 2u : 1u);
    const StoreValue* stored = store.values().find("key");
    ASSERT_NE(stored, nullptr);
    // Holds for the unchanged cases too, since the first value then has the same bits as the
    // second.
    EXPECT_TRUE(engine::sameStoreValue(*stored, c.second)) << "the second value is what is read";
  }
}

TEST(MemoryProgressStore, FloatsComeBackBitForBit) {
  const std::vector<std::uint32_t> patterns = {0x7fc00000u, 0xffc00000u, 0x7fa00001u, 0x7f800000u,
                                               0xff800000u, 0x80000000u, 0x00000001u, 0x7f7fffffu};
  MemoryProgressStore store;
  for (const std::uint32_t bits : patterns) {
    // The same key is written each time, so each pattern must also fully replace the one before
    // it.
    store.setFloat("f", fromBits(bits));
    EXPECT_EQ(bitsOf(store.getFloat("f")), bits) << std::hex << bits;
  }
  store.setInt("i", std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store.getInt("i"), std::numeric_limits<std::int32_t>::min());
}

TEST(StoreMap, MergingKeepsOlderKeysAndLetsNewerValuesWin) {
  engine::StoreMap older;
  older.setString("kept", "old");
  older.setInt("both", 1);
  engine::StoreMap newer;
  newer.setString("both", "new");
  newer.setFloat("added", 3.0f);

  // One key of each map is its own and one is shared, so 2 + 2 entries become 3. The shared key
  // takes the newer type along with the newer value: it was an int and now reads only as text.
  older.mergeNewer(std::move(newer));
  EXPECT_EQ(older.size(), 3u);
  EXPECT_EQ(older.getString("kept", ""), "old");
  EXPECT_EQ(older.getString("both", ""), "new");
  EXPECT_EQ(older.getInt("both", -1), -1);
  EXPECT_EQ(older.getFloat("added", 0.0f), 3.0f);
}

// The map grows as keys are written; every key written stays found with its value, keys never
// written stay absent, and the entries come in the order their keys were first written.
TEST(StoreMap, EveryKeyStaysFoundAsTheMapGrows) {
  engine::StoreMap map;
  std::vector<std::string> written;
  // Even numbers give short keys and odd numbers long ones, so both lengths are mixed throughout
  // the map as it grows.
  auto keyOf = [](int i) { return i % 2 == 0 ? "Key_" + std::to_string(i) : "AVeryLongKeyThatLivesOffTheEntry_" + std::to_string(i); };
  for (int i = 0; i < 700; ++i) {
    const std::string key = keyOf(i);
    ASSERT_TRUE(map.setInt(key, i)) << key;
    written.push_back(key);
    // Reading everything back after each insertion would take quadratic time. Every 97th is enough
    // to look between growth steps: at 0, 97 and so on up to 679, eight times in all.
    if (i % 97 == 0) {
      for (int j = 0; j <= i; ++j) ASSERT_EQ(map.getInt(keyOf(j), -1), j) << "after " << i << " keys";
    }
  }
  EXPECT_EQ(map.size(), written.size());
  // Key_1 and the long key ending in 2 look like written keys but pair the number with the wrong
  // form: 1 is odd and 2 is even. Key_ is only the beginning of many written keys.
  for (const char* absent : {"Key_700", "Key_-1", "Key_", "", "Key_1", "AVeryLongKeyThatLivesOffTheEntry_2"}) {
    EXPECT_FALSE(map.contains(absent)) << absent;
  }
  EXPECT_FALSE(map.setInt(keyOf(5), 5)) << "the same value again changes nothing";
  // Key 5 turns from an int into text in its own entry; the order check below would fail if it
  // were removed and added again at the end.
  EXPECT_TRUE(map.setString(keyOf(5), "five"));
  EXPECT_TRUE(map.stringEquals(keyOf(5), "five"));
  std::vector<std::string> order;
  for (const auto& [key, value] : map) order.push_back(key);
  EXPECT_EQ(order, written) << "rewriting a key keeps its place";

  engine::StoreMap copy = map;
  copy.setInt(keyOf(6), -6);
  // This makes 701 entries in the copy, the size expected of the map that takes it over.
  copy.setInt("Key_new", 1);
  EXPECT_EQ(map.getInt(keyOf(6), 0), 6) << "a copy is a map of its own";
  EXPECT_FALSE(map.contains("Key_new"));
  EXPECT_EQ(copy.getInt(keyOf(6), 0), -6);
  engine::StoreMap fresh;
  fresh.mergeNewer(std::move(copy));
  EXPECT_EQ(fresh.size(), 701u) << "merged into an empty map, the newer map is taken whole";
  EXPECT_EQ(fresh.getInt(keyOf(699), 0), 699);
  // Reading a map after moving from it is deliberate here: mergeNewer promises to leave its
  // argument empty and usable.
  EXPECT_TRUE(copy.empty());

  engine::StoreMap newer;
  // Keys 600 to 699 are already in the map and 700 to 899 are new, so 700 + 200 gives 900 entries.
  // The added half is exact in a float at this size, which allows the plain comparisons below.
  for (int i = 600; i < 900; ++i) newer.setFloat(keyOf(i), static_cast<float>(i) + 0.5f);
  map.mergeNewer(std::move(newer));
  EXPECT_EQ(map.size(), 900u);
  EXPECT_EQ(map.getInt(keyOf(599), -1), 599);
  EXPECT_EQ(map.getFloat(keyOf(600), 0.0f), 600.5f);
  EXPECT_EQ(map.getInt(keyOf(600), -1), -1) << "the newer value, of its own type, won";
  EXPECT_EQ(map.getFloat(keyOf(899), 0.0f), 899.5f);
  EXPECT_TRUE(newer.empty());
  newer.setInt("again", 1);
  EXPECT_EQ(newer.getInt("again", 0), 1) << "a map merged away can be filled again";
}

}  // namespace
