#include "engine/store_map.hpp"

#include <bit>
#include <utility>

namespace engine {
namespace {

// Scalars are replaced in place; a key holding another type switches to this one.
template <class Scalar>
bool assignScalar(StoreMap::Entries& entries, std::string_view key, Scalar value) {
  const auto found = entries.find(key);
  if (found == entries.end()) {
    entries.emplace(std::string(key), StoreValue(std::in_place_type<Scalar>, value));
    return true;
  }
  if (sameStoreValue(found->second, StoreValue(std::in_place_type<Scalar>, value))) return false;
  found->second.template emplace<Scalar>(value);
  return true;
}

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

bool StoreMap::setString(std::string_view key, std::string_view value) {
  const auto found = entries_.find(key);
  if (found == entries_.end()) {
    entries_.emplace(std::string(key), std::string(value));
    return true;
  }
  if (auto* text = std::get_if<std::string>(&found->second)) {
    if (*text == value) return false;
    text->assign(value);
    return true;
  }
  found->second.emplace<std::string>(value);
  return true;
}

bool StoreMap::setInt(std::string_view key, std::int32_t value) { return assignScalar(entries_, key, value); }

bool StoreMap::setFloat(std::string_view key, float value) { return assignScalar(entries_, key, value); }

bool StoreMap::set(std::string_view key, StoreValue value) {
  const auto found = entries_.find(key);
  if (found == entries_.end()) {
    entries_.emplace(std::string(key), std::move(value));
    return true;
  }
  if (sameStoreValue(found->second, value)) return false;
  found->second = std::move(value);
  return true;
}

void StoreMap::mergeNewer(StoreMap&& newer) {
  if (entries_.empty()) {
    entries_.swap(newer.entries_);
    return;
  }
  for (auto& [key, value] : newer.entries_) entries_.insert_or_assign(key, std::move(value));
  newer.entries_.clear();
}

}  // namespace engine
