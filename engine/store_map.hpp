#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// One stored value. A key holds exactly one of these at a time.
using StoreValue = std::variant<std::string, std::int32_t, float>;

// Same type and same value. Floats compare by their bits: a NaN rewritten with the same bits is the
// same value, and +0 and -0 differ, so that what is read back is always exactly what was written.
[[nodiscard]] bool sameStoreValue(const StoreValue& a, const StoreValue& b) noexcept;

// The in-memory map behind every progress store: text key -> one value. Reads never allocate
// (the string read copies the value, as the caller asked for a copy); writes report whether they
// changed anything, which is what decides whether a write has to reach the disk.
//
// The game reads the store dozens of times a frame, most often for keys that are absent (the
// ownership checks), so a read is one hash and a short walk of a flat table: open addressing
// over a power-of-two table kept at most half full, each slot holding a fragment of its key's
// hash beside the entry's place, so that a probe compares texts only when the fragments agree.
// The entries themselves lie side by side in the order their keys were first written; a value
// found stays where it is until a key is added.
class StoreMap {
public:
  using Entry = std::pair<const std::string, StoreValue>;
  using const_iterator = std::vector<Entry>::const_iterator;

  // The readers are inline: the game reads the store many times a frame.
  [[nodiscard]] const StoreValue* find(std::string_view key) const {
    const std::uint32_t at = slotOf(key, hashOf(key));
    return at == kNone ? nullptr : &entries_[slots_[at].entry - 1].second;
  }
  [[nodiscard]] bool contains(std::string_view key) const { return find(key) != nullptr; }

  // A key that is absent or holds another type reads as the fallback.
  [[nodiscard]] std::string getString(std::string_view key, std::string_view fallback) const;
  [[nodiscard]] std::int32_t getInt(std::string_view key, std::int32_t fallback) const {
    const auto* number = typed<std::int32_t>(key);
    return number ? *number : fallback;
  }
  [[nodiscard]] float getFloat(std::string_view key, float fallback) const {
    const auto* number = typed<float>(key);
    return number ? *number : fallback;
  }
  [[nodiscard]] bool stringEquals(std::string_view key, std::string_view value) const {
    const auto* text = typed<std::string>(key);
    return text && *text == value;
  }

  // Each returns true when the map changed: a new key, another type or another value.
  bool setString(std::string_view key, std::string_view value);
  bool setInt(std::string_view key, std::int32_t value);
  bool setFloat(std::string_view key, float value);
  bool set(std::string_view key, StoreValue value);

  // Writes every entry of `newer` over this map, the newer value winning (and noted, when this map
  // notes), and empties `newer`. A map that notes its own changes hands them on through takeNotes,
  // never by merging.
  void mergeNewer(StoreMap&& newer);

  [[nodiscard]] bool empty() const noexcept { return entries_.empty(); }
  [[nodiscard]] std::size_t size() const noexcept { return entries_.size(); }
  // The entries in the order their keys were first written.
  [[nodiscard]] const_iterator begin() const noexcept { return entries_.begin(); }
  [[nodiscard]] const_iterator end() const noexcept { return entries_.end(); }

  // A store that copies its changes elsewhere (the SQLite store's writer) has the map note them:
  // once noting, a write that changes a key notes it, once until the notes are taken. Every key
  // noted gets a slot number of its own for the map's life, 0, 1, 2 … in the order the keys were
  // first noted, so that the copies can keep one slot per key in an array and reuse it. The list
  // of notes has room for every key: a change costs the write itself and a mark, and nothing
  // allocates but a new key.
  // From now on every change is noted; what the map held before is not.
  void noteChanges() noexcept { noting_ = true; }
  [[nodiscard]] bool hasNotes() const noexcept { return !notes_.empty(); }

  // Calls take(slot, key, value) once for every key changed since the notes were last taken, in
  // the order of their first change since then, and then forgets the notes. When `take` throws,
  // every note stays, to be taken again.
  template <class Take>
  void takeNotes(Take&& take) {
    for (const std::uint32_t entry : notes_) {
      take(noteOf_[entry].slot, std::string_view(entries_[entry].first), entries_[entry].second);
    }
    for (const std::uint32_t entry : notes_) noteOf_[entry].noted = false;
    notes_.clear();
  }

private:
  static constexpr std::uint32_t kNone = UINT32_MAX;
  static constexpr std::uint32_t kNoSlot = UINT32_MAX;

  // What the notes know of one entry.
  struct Note {
    std::uint32_t slot = kNoSlot;
    bool noted = false;  // changed since the notes were last taken
  };

  struct Slot {
    std::uint32_t hashFragment = 0;
    std::uint32_t entry = 0;  // the entry's place plus one; 0 marks an empty slot
  };

  // A hash of the key's bytes, eight at a time, mixed as the finaliser of MurmurHash3 mixes: the
  // game's keys are short texts that differ in a digit or two, and every read hashes one.
  [[nodiscard]] static std::uint64_t hashOf(std::string_view key) noexcept {
    constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15ULL;
    std::uint64_t hash = key.size() * kMultiplier;
    const char* bytes = key.data();
    std::size_t left = key.size();
    for (; left >= 8; left -= 8, bytes += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes, 8);
      hash = std::rotl((hash ^ word) * kMultiplier, 29);
    }
    if (left > 0) {
      std::uint64_t word = 0;
      for (std::size_t i = 0; i < left; ++i) word |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
      hash = std::rotl((hash ^ word) * kMultiplier, 29);
    }
    hash ^= hash >> 33U;
    hash *= 0xff51afd7ed558ccdULL;
    hash ^= hash >> 33U;
    hash *= 0xc4ceb9fe1a85ec53ULL;
    return hash ^ (hash >> 33U);
  }
  // The table's place comes from the low bits, the fragment a slot keeps from the high ones.
  [[nodiscard]] static std::uint32_t fragmentOf(std::uint64_t hash) noexcept {
    return static_cast<std::uint32_t>(hash >> 32U);
  }

  // The slot that holds the key, or kNone.
  [[nodiscard]] std::uint32_t slotOf(std::string_view key, std::uint64_t hash) const {
    if (slots_.empty()) return kNone;
    const std::uint32_t fragment = fragmentOf(hash);
    for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
      const Slot& slot = slots_[at];
      if (slot.entry == 0) return kNone;
      if (slot.hashFragment == fragment && entries_[slot.entry - 1].first == key) return static_cast<std::uint32_t>(at);
    }
  }
  // The entry's place, or kNone.
  [[nodiscard]] std::uint32_t entryOf(std::string_view key, std::uint64_t hash) const {
    const std::uint32_t at = slotOf(key, hash);
    return at == kNone ? kNone : slots_[at].entry - 1;
  }
  // Adds a key that is not in the map, and notes it.
  void add(std::string_view key, std::uint64_t hash, StoreValue value);
  // Before every change: room for one more note than there can be now, so that noting after the
  // change cannot fail (a value changed but never noted would never be saved).
  void makeRoomToNote();
  void note(std::uint32_t entry) noexcept;
  void growIfFull();
  void placeSlot(std::uint64_t hash, std::uint32_t entry);
  void clear() noexcept;

  template <class T>
  [[nodiscard]] const T* typed(std::string_view key) const {
    const StoreValue* value = find(key);
    return value ? std::get_if<T>(value) : nullptr;
  }

  std::vector<Entry> entries_;
  std::vector<Slot> slots_;  // empty, or a power of two long and at most half full
  std::size_t mask_ = 0;
  std::vector<Note> noteOf_;           // beside entries_, place for place
  std::vector<std::uint32_t> notes_;   // the places of the entries noted
  std::uint32_t slotsGiven_ = 0;
  bool noting_ = false;
};

}  // namespace engine
