/*
 * Keeps keys and typed values in one dense list, in the order they were added, and finds them
 * through an open-addressing hash table of entry numbers. A setter looks its key up once, then
 * adds an entry, overwrites the value, or reports false and touches nothing when the value is the
 * same. While noting is on, a change also lists its entry, and room for that is reserved before
 * the value changes.
 */
#include "engine/store_map.hpp"

#include <algorithm>
#include <bit>
#include <cassert>
#include <utility>

namespace engine {
namespace {

// A map starts with room for this many keys, as many as a busy frame changes, in one allocation
// for the entries and one for a table twice as long; both double when they are full.
constexpr std::size_t kFirstRoom = 16;
constexpr std::size_t kFirstTableSize = 2 * kFirstRoom;

}  // namespace

bool sameStoreValue(const StoreValue& a, const StoreValue& b) noexcept {
  if (a.index() != b.index()) return false;
  // By bits, a NaN written again is no change, while 0.0 and -0.0 differ; == would answer the
  // other way in both cases.
  if (const auto* af = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*af) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

std::string StoreMap::getString(std::string_view key, std::string_view fallback) const {
  const auto* text = typed<std::string>(key);
  return text ? *text : std::string(fallback);
}

void StoreMap::add(std::string_view key, std::uint64_t hash, StoreValue value) {
  // Must come before the entry is appended: a rebuild places every held entry, so the new one
  // would get two slots.
  growIfFull();
  makeRoomToNote();
  if (entries_.capacity() == 0) {
    entries_.reserve(kFirstRoom);
    noteOf_.reserve(kFirstRoom);
  }
  noteOf_.emplace_back();
  entries_.emplace_back(std::string(key), std::move(value));
  // Slots hold the index plus one, since 0 marks a free slot; the note takes the plain index.
  placeSlot(hash, static_cast<std::uint32_t>(entries_.size()));
  note(static_cast<std::uint32_t>(entries_.size() - 1));
}

void StoreMap::makeRoomToNote() {
  // An entry is noted at most once at a time, and the write may add one.
  const std::size_t most = entries_.size() + 1;
  if (noting_ && notes_.capacity() < most) notes_.reserve(std::max(most, 2 * notes_.capacity()));
}

void StoreMap::note(std::uint32_t entry) noexcept {
  Note& state = noteOf_[entry];
  if (!noting_ || state.noted) return;
  if (state.slot == kNoSlot) state.slot = slotsGiven_++;
  state.noted = true;
  notes_.push_back(entry);  // never allocates: makeRoomToNote made room before the change
}

void StoreMap::growIfFull() {
  // Room for one more entry with the table at most half full.
  if (2 * (entries_.size() + 1) <= slots_.size()) return;
  assert(entries_.size() < kNone - 1 && "the store holds more keys than a table can name");
  // With 32 slots the sixteenth key still fits (2 * 16 = 32); the seventeenth needs 34 and doubles
  // the table to 64.
  const std::size_t size = slots_.empty() ? kFirstTableSize : 2 * slots_.size();
  slots_.assign(size, Slot{});
  mask_ = size - 1;
  std::uint32_t entry = 0;
  for (const Entry& held : entries_) placeSlot(hashOf(held.first), ++entry);
}

void StoreMap::placeSlot(std::uint64_t hash, std::uint32_t entry) {
  // The mask stands in for a modulo because table sizes are powers of two. At most half the slots
  // are taken, so the probe always meets a free one.
  std::size_t at = hash & mask_;
  while (slots_[at].entry != 0) at = (at + 1) & mask_;
  slots_[at] = {fragmentOf(hash), entry};
}

void StoreMap::clear() noexcept {
  entries_.clear();
  slots_.clear();
  mask_ = 0;
  noteOf_.clear();
  notes_.clear();
}

bool StoreMap::setString(std::string_view key, std::string_view value) {
  const std::uint64_t hash = hashOf(key);
  const std::uint32_t entry = entryOf(key, hash);
  if (entry == kNone) {
    add(key, hash, StoreValue(std::in_place_type<std::string>, value));
    return true;
  }
  StoreValue& stored = entries_[entry].second;
  auto* text = std::get_if<std::string>(&stored);
  // Compared as a view, so an unchanged text returns before any string is built.
  if (text && *text == value) return false;
  makeRoomToNote();
  if (text) {
    text->assign(value);
  } else {
    stored.emplace<std::string>(value);
  }
  note(entry);
  return true;
}

bool StoreMap::setInt(std::string_view key, std::int32_t value) {
  return set(key, StoreValue(std::in_place_type<std::int32_t>, value));
}

bool StoreMap::setFloat(std::string_view key, float value) {
  return set(key, StoreValue(std::in_place_type<float>, value));
}

bool StoreMap::set(std::string_view key, StoreValue value) {
  const std::uint64_t hash = hashOf(key);
  const std::uint32_t entry = entryOf(key, hash);
  if (entry == kNone) {
    add(key, hash, std::move(value));
    return true;
  }
  StoreValue& stored = entries_[entry].second;
  if (sameStoreValue(stored, value)) return false;
  makeRoomToNote();
  stored = std::move(value);
  note(entry);
  return true;
}

void StoreMap::mergeNewer(StoreMap&& newer) {
  assert(!newer.noting_ && "a map that notes its changes hands them on through takeNotes");
  // Swapping bypasses note(), so a map that is noting merges key by key even when it is empty.
  if (entries_.empty() && !noting_) {
    std::swap(entries_, newer.entries_);
    std::swap(slots_, newer.slots_);
    std::swap(mask_, newer.mask_);
    std::swap(noteOf_, newer.noteOf_);
  } else {
    for (Entry& entry : newer.entries_) set(entry.first, std::move(entry.second));
  }
  newer.clear();
}

}  // namespace engine
