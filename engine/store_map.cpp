#include "engine/store_map.hpp"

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
  growIfFull();
  if (entries_.capacity() == 0) entries_.reserve(kFirstRoom);
  entries_.emplace_back(std::string(key), std::move(value));
  placeSlot(hash, static_cast<std::uint32_t>(entries_.size()));
}

void StoreMap::growIfFull() {
  // Room for one more entry with the table at most half full.
  if (2 * (entries_.size() + 1) <= slots_.size()) return;
  assert(entries_.size() < kNone - 1 && "the store holds more keys than a table can name");
  const std::size_t size = slots_.empty() ? kFirstTableSize : 2 * slots_.size();
  slots_.assign(size, Slot{});
  mask_ = size - 1;
  std::uint32_t entry = 0;
  for (const Entry& held : entries_) placeSlot(hashOf(held.first), ++entry);
}

void StoreMap::placeSlot(std::uint64_t hash, std::uint32_t entry) {
  std::size_t at = hash & mask_;
  while (slots_[at].entry != 0) at = (at + 1) & mask_;
  slots_[at] = {fragmentOf(hash), entry};
}

void StoreMap::clear() noexcept {
  entries_.clear();
  slots_.clear();
  mask_ = 0;
}

bool StoreMap::setString(std::string_view key, std::string_view value) {
  const std::uint64_t hash = hashOf(key);
  StoreValue* stored = findMutable(key, hash);
  if (!stored) {
    add(key, hash, StoreValue(std::in_place_type<std::string>, value));
    return true;
  }
  if (auto* text = std::get_if<std::string>(stored)) {
    if (*text == value) return false;
    text->assign(value);
    return true;
  }
  stored->emplace<std::string>(value);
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
  StoreValue* stored = findMutable(key, hash);
  if (!stored) {
    add(key, hash, std::move(value));
    return true;
  }
  if (sameStoreValue(*stored, value)) return false;
  *stored = std::move(value);
  return true;
}

void StoreMap::mergeNewer(StoreMap&& newer) {
  if (entries_.empty()) {
    std::swap(entries_, newer.entries_);
    std::swap(slots_, newer.slots_);
    std::swap(mask_, newer.mask_);
  } else {
    for (Entry& entry : newer.entries_) {
      const std::uint64_t hash = hashOf(entry.first);
      if (StoreValue* stored = findMutable(entry.first, hash)) {
        *stored = std::move(entry.second);
      } else {
        add(entry.first, hash, std::move(entry.second));
      }
    }
  }
  newer.clear();
}

}  // namespace engine
