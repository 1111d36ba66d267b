// How a frame's changes cross from the frame loop to the store's writer: the map notes what a
// frame changed, one slot per key for good, and the writer's rows keep the newest value of each
// slot until it is on disk.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/store_map.hpp"
#include "platform/store/pending_rows.hpp"

namespace {

using engine::StoreValue;

struct Note {
  std::uint32_t slot;
  std::string key;
  StoreValue value;

  bool operator==(const Note& other) const {
    return slot == other.slot && key == other.key && engine::sameStoreValue(value, other.value);
  }
};

void PrintTo(const Note& note, std::ostream* out) { *out << "slot " << note.slot << " " << note.key; }

std::vector<Note> takeNotes(engine::StoreMap& map) {
  std::vector<Note> notes;
  map.takeNotes([&](std::uint32_t slot, std::string_view key, const StoreValue& value) {
    notes.push_back({slot, std::string(key), value});
  });
  return notes;
}

TEST(StoreMapNotes, AFrameNotesEachChangedKeyOnceWithItsLastValueInItsOwnSlot) {
  engine::StoreMap map;
  map.setString("read at the start", "YES");
  map.noteChanges();
  EXPECT_FALSE(map.hasNotes()) << "what was there before noting is not a change";

  map.setInt("a", 1);
  map.setInt("b", 2);
  map.setInt("a", 3);
  map.setString("read at the start", "YES");  // the same value: no change
  map.setFloat("c", 1.5f);
  map.setString("c", "now text");
  EXPECT_EQ(takeNotes(map), (std::vector<Note>{{0, "a", 3}, {1, "b", 2}, {2, "c", std::string("now text")}}));
  EXPECT_FALSE(map.hasNotes());

  map.setInt("b", 5);
  map.setInt("a", 3);  // unchanged since the last frame
  map.setString("read at the start", "NO");
  EXPECT_EQ(takeNotes(map), (std::vector<Note>{{1, "b", 5}, {3, "read at the start", std::string("NO")}}))
      << "a key keeps its slot; a key changed for the first time gets the next one";
  EXPECT_TRUE(takeNotes(map).empty());
}

TEST(StoreMapNotes, NotesStayWhenTakingThemFails) {
  engine::StoreMap map;
  map.noteChanges();
  map.setInt("a", 1);
  map.setInt("b", 2);
  int taken = 0;
  EXPECT_THROW(map.takeNotes([&](std::uint32_t, std::string_view, const StoreValue&) {
    if (++taken == 2) throw std::runtime_error("no room");
  }),
               std::runtime_error);
  map.setInt("a", 4);
  EXPECT_EQ(takeNotes(map), (std::vector<Note>{{0, "a", 4}, {1, "b", 2}})) << "each key once, as noted before";
}

TEST(StoreMapNotes, AMapThatIsNotNotingNotesNothing) {
  engine::StoreMap map;
  map.setInt("a", 1);
  map.set("b", std::string("YES"));
  engine::StoreMap newer;
  newer.setFloat("c", 2.0f);
  map.mergeNewer(std::move(newer));
  EXPECT_FALSE(map.hasNotes());
  EXPECT_EQ(map.size(), 3u);
}

std::vector<Note> pendingOf(const platform::PendingRows& rows) {
  std::vector<Note> pending;
  for (const std::uint32_t slot : rows.pending()) pending.push_back({slot, rows.row(slot).key, rows.row(slot).value});
  return pending;
}

// The frame loop puts each frame's changes into the queued rows; the writer moves them into its
// own batch and, when the batch could not be written, puts it back behind what came in meanwhile.
TEST(PendingRows, TheNewestValueOfEachSlotGoesOnAndAFailedBatchComesBackBehindNewerOnes) {
  platform::PendingRows queued;
  queued.put(0, "a", 1);
  queued.put(2, "c", std::string("first"));
  queued.put(0, "a", 5);
  EXPECT_EQ(pendingOf(queued), (std::vector<Note>{{0, "a", 5}, {2, "c", std::string("first")}}));

  platform::PendingRows batch;
  queued.passTo(batch);
  EXPECT_TRUE(queued.empty());
  EXPECT_EQ(pendingOf(batch), (std::vector<Note>{{0, "a", 5}, {2, "c", std::string("first")}}));

  queued.put(2, "c", std::string("newer"));
  queued.put(1, "b", 7.5f);
  queued.takeBackOlder(batch);
  EXPECT_TRUE(batch.empty());
  EXPECT_EQ(pendingOf(queued),
            (std::vector<Note>{{2, "c", std::string("newer")}, {1, "b", 7.5f}, {0, "a", 5}}))
      << "the newer value of a key wins; what only the failed batch held goes again";

  queued.clear();
  queued.put(2, "c", std::string("again"));
  EXPECT_EQ(pendingOf(queued), (std::vector<Note>{{2, "c", std::string("again")}})) << "a slot is reused";
}

}  // namespace
