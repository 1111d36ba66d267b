#include "bench/change_counting_store.hpp"

namespace bench {

// A key holds one type: read with a fallback other than the value written, a key that is missing
// or holds another type gives the fallback, so only a key that holds the very value reads as it.
void ChangeCountingStore::setString(std::string_view key, std::string_view value) {
  if (!inner_.stringEquals(key, value)) ++changes_;
  inner_.setString(key, value);
}

void ChangeCountingStore::setInt(std::string_view key, std::int32_t value) {
  if (inner_.getInt(key, value ^ 1) != value) ++changes_;
  inner_.setInt(key, value);
}

void ChangeCountingStore::setFloat(std::string_view key, float value) {
  if (inner_.getFloat(key, value == 0.0f ? 1.0f : 0.0f) != value) ++changes_;
  inner_.setFloat(key, value);
}

}  // namespace bench
