#include "engine/random.hpp"

namespace engine {

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Drawn by hand rather than with std::uniform_int_distribution so that a seed gives the same
  // sequence with every standard library.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t draw = engine_();
  while (draw >= limit) draw = engine_();
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

}  // namespace engine
