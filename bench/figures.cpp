#include "bench/figures.hpp"

namespace bench {

void countItems(benchmark::State& state, double itemsPerIteration) {
  const double items = itemsPerIteration * static_cast<double>(state.iterations());
  state.counters["items"] = benchmark::Counter(items, benchmark::Counter::kAvgIterations);
}

std::string withSeparators(std::uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace bench
