/*
 * Provides the bare side of comparisons: a plain loop of virtual calls, and a standard hash map
 * filled from a store map.
 */
#include "bench/floors.hpp"

namespace bench {

void callEach(std::span<FloorTarget* const> targets) {
  for (FloorTarget* target : targets) target->update();
}

RawMap rawCopy(const engine::StoreMap& values) {
  RawMap raw;
  for (const auto& [key, value] : values) raw.emplace(key, value);
  return raw;
}

}  // namespace bench
