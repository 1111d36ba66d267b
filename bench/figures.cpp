/*
 * Turns raw benchmark measurements into the numbers a report shows: medians, ratios against a
 * floor, items per iteration and grouped digits.
 */
#include "bench/figures.hpp"

#include <algorithm>

namespace bench {

// Takes its own copy because it sorts. 3, 1, 10, 2 sorts to 1, 2, 3, 10 and gives 2.5; an empty
// list gives 0.
double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

// Pairs the sides by index, so both must be in round order; unpaired rounds and floors of zero are
// left out. Measured 3 and 8 against floors 2 and 4 give 1.5 and 2, so 1.75.
double medianRatio(const std::vector<double>& measured, const std::vector<double>& floors) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < std::min(measured.size(), floors.size()); ++i) {
    if (floors[i] > 0.0) ratios.push_back(measured[i] / floors[i]);
  }
  return median(std::move(ratios));
}

void countItems(benchmark::State& state, double itemsPerIteration) {
  const double items = itemsPerIteration * static_cast<double>(state.iterations());
  // kAvgIterations divides by the iteration count again, so the counter reads items per iteration.
  // Call it after the timed loop, when the count is complete.
  state.counters["items"] = benchmark::Counter(items, benchmark::Counter::kAvgIterations);
}

std::string withSeparators(std::uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where a multiple of three digits remains: in 1234567 before the 2 and the 5.
    // The i > 0 test keeps 123456 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace bench
