#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_set>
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
// A store that copies its changes elsewhere (the SQLite store's writer) has the map note them:
// once noting, a write that changes a key notes it, once until the notes are taken. Every key
// noted gets a slot number of its own for the map's life, 0, 1, 2 … in the order the keys were
// first noted, so that the copies can keep one slot per key in an array and reuse it. The note
// lives in the key's own entry and the list of notes has room for every key: a change costs the
// write itself and a mark, and nothing allocates but a new key.
class StoreMap {
public:
  using value_type = std::pair<const std::string, StoreValue>;

private:
  static constexpr std::uint32_t kNoSlot = UINT32_MAX;

  // A key, its value and its note. Only the key decides where the entry is kept, so the rest may
  // change in place.
  struct Entry {
    Entry(std::string key, StoreValue value) : keyed(std::move(key), std::move(value)) {}

    mutable value_type keyed;
    mutable std::uint32_t slot = kNoSlot;
    mutable bool noted = false;  // changed since the notes were last taken
  };

  // Hashes entries by their key and std::string_view probes alike, so that a lookup never builds
  // a string. Deliberately not noexcept: the standard library then keeps each key's hash in its
  // entry, so a lookup compares hashes before texts and never hashes a stored key again to find
  // where its bucket ends (a read of an absent key, as the ownership checks make every frame,
  // stays cheap).
  struct KeyHash {
    using is_transparent = void;
    [[nodiscard]] std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    [[nodiscard]] std::size_t operator()(const Entry& entry) const { return (*this)(entry.keyed.first); }
  };
  struct KeyEqual {
    using is_transparent = void;
    [[nodiscard]] static std::string_view keyOf(std::string_view key) noexcept { return key; }
    [[nodiscard]] static std::string_view keyOf(const Entry& entry) noexcept { return entry.keyed.first; }
    template <class A, class B>
    [[nodiscard]] bool operator()(const A& a, const B& b) const noexcept {
      return keyOf(a) == keyOf(b);
    }
  };
  using Entries = std::unordered_set<Entry, KeyHash, KeyEqual>;

public:
  // Walks the entries as (key, value) pairs.
  class const_iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = StoreMap::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;

    const_iterator() = default;
    explicit const_iterator(Entries::const_iterator at) : at_(at) {}
    [[nodiscard]] reference operator*() const { return at_->keyed; }
    [[nodiscard]] pointer operator->() const { return &at_->keyed; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) {
      const const_iterator before = *this;
      ++at_;
      return before;
    }
    [[nodiscard]] bool operator==(const const_iterator&) const = default;

  private:
    Entries::const_iterator at_;
  };

  // The readers are inline: the game reads the store many times a frame.
  [[nodiscard]] const StoreValue* find(std::string_view key) const {
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->keyed.second;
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
  // notes). A map that notes its own changes hands them on through takeNotes, never by merging.
  void mergeNewer(StoreMap&& newer);

  [[nodiscard]] bool empty() const noexcept { return entries_.empty(); }
  [[nodiscard]] std::size_t size() const noexcept { return entries_.size(); }
  [[nodiscard]] const_iterator begin() const noexcept { return const_iterator(entries_.begin()); }
  [[nodiscard]] const_iterator end() const noexcept { return const_iterator(entries_.end()); }

  // From now on every change is noted; what the map held before is not.
  void noteChanges() noexcept { noting_ = true; }
  [[nodiscard]] bool hasNotes() const noexcept { return !notes_.empty(); }

  // Calls take(slot, key, value) once for every key changed since the notes were last taken, in
  // the order of their first change since then, and then forgets the notes. When `take` throws,
  // every note stays, to be taken again.
  template <class Take>
  void takeNotes(Take&& take) {
    for (const Entry* entry : notes_) take(entry->slot, std::string_view(entry->keyed.first), entry->keyed.second);
    for (const Entry* entry : notes_) entry->noted = false;
    notes_.clear();
  }

private:
  template <class T>
  [[nodiscard]] const T* typed(std::string_view key) const {
    const StoreValue* value = find(key);
    return value ? std::get_if<T>(value) : nullptr;
  }

  template <class Scalar>
  bool assignScalar(std::string_view key, Scalar value);
  // Before every write: room for one more note than there can be now, so that noting after the
  // change cannot fail (a value changed but never noted would never be saved).
  void makeRoomToNote();
  void note(const Entry& entry) noexcept;

  Entries entries_;
  std::vector<const Entry*> notes_;  // entries stay where they are: the map never erases one
  std::uint32_t slots_ = 0;
  bool noting_ = false;
};

}  // namespace engine
