/*
 * Each read is noted by kind and key, then answered by the in-memory store, so recording never
 * changes a result.
 */
#include "bench/recording_store.hpp"

namespace bench {

void RecordingStore::note(ReadKind kind, std::string_view key, std::string_view value) const {
  // Copies both views, because the reads are taken after the call has returned, when the caller's
  // text may be gone.
  if (recording_) reads_.push_back({kind, std::string(key), std::string(value)});
}

std::string RecordingStore::getString(std::string_view key, std::string_view fallback) const {
  note(ReadKind::String, key);
  return values_.getString(key, fallback);
}

std::int32_t RecordingStore::getInt(std::string_view key, std::int32_t fallback) const {
  note(ReadKind::Int, key);
  return values_.getInt(key, fallback);
}

float RecordingStore::getFloat(std::string_view key, float fallback) const {
  note(ReadKind::Float, key);
  return values_.getFloat(key, fallback);
}

bool RecordingStore::hasKey(std::string_view key) const {
  note(ReadKind::Has, key);
  return values_.hasKey(key);
}

// Notes the text compared against, not the outcome; the other reads leave that field empty.
bool RecordingStore::stringEquals(std::string_view key, std::string_view value) const {
  note(ReadKind::Equals, key, value);
  return values_.stringEquals(key, value);
}

}  // namespace bench
