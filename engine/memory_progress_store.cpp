/*
 * Forwards every read and write to one in-memory StoreMap and keeps no other copy of the values.
 * Each setter hands the map's answer, whether the stored value changed, to the counter, so
 * repeating a write leaves the count alone.
 */
#include "engine/memory_progress_store.hpp"

namespace engine {

std::string MemoryProgressStore::getString(std::string_view key, std::string_view fallback) const {
  return values_.getString(key, fallback);
}

std::int32_t MemoryProgressStore::getInt(std::string_view key, std::int32_t fallback) const {
  return values_.getInt(key, fallback);
}

float MemoryProgressStore::getFloat(std::string_view key, float fallback) const {
  return values_.getFloat(key, fallback);
}

bool MemoryProgressStore::hasKey(std::string_view key) const { return values_.contains(key); }

bool MemoryProgressStore::stringEquals(std::string_view key, std::string_view value) const {
  return values_.stringEquals(key, value);
}

void MemoryProgressStore::setString(std::string_view key, std::string_view value) {
  count(values_.setString(key, value));
}

void MemoryProgressStore::setInt(std::string_view key, std::int32_t value) { count(values_.setInt(key, value)); }

// The map compares floats by their bits, so writing -0.0 over 0.0 counts as a change.
void MemoryProgressStore::setFloat(std::string_view key, float value) { count(values_.setFloat(key, value)); }

}  // namespace engine
