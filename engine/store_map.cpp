#include "engine/store_map.hpp"

#include <algorithm>
#include <bit>
#include <cassert>

namespace engine {

bool sameStoreValue(const StoreValue& a, const StoreValue& b) noexcept {
  if (a.index() != b.index()) return false;
  if (const auto* af = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*af) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

std::string StoreMap::getString(std::string_view key, std::string_view fallback) const {
  const auto* text = typed<std::string>(key);
  return text ? *text : std::string(fallback);
}

void StoreMap::makeRoomToNote() {
  // An entry is noted at most once at a time, and the write may add one.
  const std::size_t most = entries_.size() + 1;
  if (noting_ && notes_.capacity() < most) notes_.reserve(std::max(most, 2 * notes_.capacity()));
}

void StoreMap::note(const Entry& entry) noexcept {
  if (!noting_ || entry.noted) return;
  if (entry.slot == kNoSlot) entry.slot = slots_++;
  entry.noted = true;
  notes_.push_back(&entry);  // never allocates: makeRoomToNote made room before the change
}

// Scalars are replaced in place; a key holding another type switches to this one.
template <class Scalar>
bool StoreMap::assignScalar(std::string_view key, Scalar value) {
  const auto found = entries_.find(key);
  if (found == entries_.end()) {
    makeRoomToNote();
    note(*entries_.emplace(std::string(key), StoreValue(std::in_place_type<Scalar>, value)).first);
    return true;
  }
  StoreValue& stored = found->keyed.second;
  if (sameStoreValue(stored, StoreValue(std::in_place_type<Scalar>, value))) return false;
  makeRoomToNote();
  stored.template emplace<Scalar>(value);
  note(*found);
  return true;
}

bool StoreMap::setString(std::string_view key, std::string_view value) {
  const auto found = entries_.find(key);
  if (found == entries_.end()) {
    makeRoomToNote();
    note(*entries_.emplace(std::string(key), StoreValue(std::in_place_type<std::string>, value)).first);
    return true;
  }
  StoreValue& stored = found->keyed.second;
  auto* text = std::get_if<std::string>(&stored);
  if (text && *text == value) return false;
  makeRoomToNote();
  if (text) {
    text->assign(value);
  } else {
    stored.emplace<std::string>(value);
  }
  note(*found);
  return true;
}

bool StoreMap::setInt(std::string_view key, std::int32_t value) { return assignScalar(key, value); }

bool StoreMap::setFloat(std::string_view key, float value) { return assignScalar(key, value); }

bool StoreMap::set(std::string_view key, StoreValue value) {
  const auto found = entries_.find(key);
  if (found == entries_.end()) {
    makeRoomToNote();
    note(*entries_.emplace(std::string(key), std::move(value)).first);
    return true;
  }
  if (sameStoreValue(found->keyed.second, value)) return false;
  makeRoomToNote();
  found->keyed.second = std::move(value);
  note(*found);
  return true;
}

void StoreMap::mergeNewer(StoreMap&& newer) {
  assert(!newer.noting_ && "a map that notes its changes hands them on through takeNotes");
  if (entries_.empty() && !noting_) {
    entries_.swap(newer.entries_);
    return;
  }
  for (const Entry& entry : newer.entries_) set(entry.keyed.first, std::move(entry.keyed.second));
  newer.entries_.clear();
}

}  // namespace engine
