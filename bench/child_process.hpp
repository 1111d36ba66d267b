#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// A program run to its end as a person runs it (no shell between), its output and errors read
// through one pipe.
struct ChildRun {
  bool started = false;
  int status = -1;              // the exit status; -1 when it did not exit normally
  std::string output;           // standard output and error together
  double secondsToMarker = -1;  // from just before the start to the first output holding the marker
  std::uint64_t peakBytes = 0;  // the most memory it held at once (its peak resident set)
};

[[nodiscard]] ChildRun runChild(const std::vector<std::string>& argv, std::string_view marker = {});

}  // namespace bench
