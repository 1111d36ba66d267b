#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine {

// One stored value. A key holds exactly one of these at a time.
using StoreValue = std::variant<std::string, std::int32_t, float>;

// Same type and same value. Floats compare by their bits: a NaN rewritten with the same bits is the
// same value, and +0 and -0 differ, so that what is read back is always exactly what was written.
[[nodiscard]] bool sameStoreValue(const StoreValue& a, const StoreValue& b) noexcept;

// Hashes std::string keys and std::string_view probes alike, so that a lookup never builds a string.
// Deliberately not noexcept: the standard library then keeps each key's hash in its entry, so a
// lookup compares hashes before texts and never hashes a stored key again to find where its
// bucket ends (a read of an absent key, as the ownership checks make every frame, stays cheap).
struct StoreKeyHash {
  using is_transparent = void;
  [[nodiscard]] std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// The in-memory map behind every progress store: text key -> one value. Reads never allocate
// (the string read copies the value, as the caller asked for a copy); writes report whether they
// changed anything, which is what decides whether a write has to reach the disk.
class StoreMap {
public:
  using Entries = std::unordered_map<std::string, StoreValue, StoreKeyHash, std::equal_to<>>;

  // The readers are inline: the game reads the store many times a frame.
  [[nodiscard]] const StoreValue* find(std::string_view key) const {
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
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

  // Writes every entry of `newer` over this map, the newer value winning.
  void mergeNewer(StoreMap&& newer);

  [[nodiscard]] bool empty() const noexcept { return entries_.empty(); }
  [[nodiscard]] std::size_t size() const noexcept { return entries_.size(); }
  [[nodiscard]] Entries::const_iterator begin() const noexcept { return entries_.begin(); }
  [[nodiscard]] Entries::const_iterator end() const noexcept { return entries_.end(); }

private:
  template <class T>
  [[nodiscard]] const T* typed(std::string_view key) const {
    const StoreValue* value = find(key);
    return value ? std::get_if<T>(value) : nullptr;
  }

  Entries entries_;
};

}  // namespace engine
