#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The game's one source of randomness. Tests and replays fix the seed.
class Random {
public:
  explicit Random(std::uint64_t seed = 0x7eec0u) : engine_(seed) {}

  void seed(std::uint64_t seed) { engine_.seed(seed); }
  // A uniform integer from [minInclusive, maxExclusive); an empty range yields minInclusive.
  int range(int minInclusive, int maxExclusive);

private:
  std::mt19937_64 engine_;
};

}  // namespace engine
