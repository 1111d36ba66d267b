#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// Every figure of the performance budgets is one row of the table that scripts/bench prints.
// The machines are shared and noisy, so a timed figure is never an absolute time: it is our code
// against a floor, a hand-written stand-in doing the same work with nothing of ours in the way,
// both measured in the same run, in alternating rounds, and compared by the median of the rounds'
// ratios. Counters (allocations, sync calls) are exact and fail on any count above zero.

enum class Clock : std::uint8_t {
  Cpu,   // the benchmark thread's own CPU time: what the frame thread spends
  Real,  // wall time: waiting for the disk counts
  Manual,  // wall time of the stretch the body times itself (SetIterationTime)
};

using BenchmarkBody = std::function<void(benchmark::State&)>;

// Our code against its floor. Each body reports how many items (reads, frames, commits) one
// iteration did with `countItems`, and the table shows the time per item.
struct TimedFigure {
  int budget = 0;  // the budget's number in docs/performance.md
  std::string name;
  std::string item;  // what one item is: "read", "frame", "commit"
  BenchmarkBody measured;
  BenchmarkBody floor;
  double maxRatio = 1.0;
  Clock clock = Clock::Cpu;
  // Counted once after the timed rounds and shown beside the ratio, so that the reader sees why
  // the ratio is what it is (the writes and syncs of a commit); none for most figures.
  std::function<std::string()> note = {};
};

// A speed read off a timed figure's measured side: simulated seconds per wall second, given how
// many simulated seconds one item stands for.
struct RateFigure {
  int budget = 0;
  std::string name;
  std::string source;  // the TimedFigure whose measured time it reads
  double simulatedSecondsPerItem = 0.0;
  double minRate = 1.0;
};

// An exact count that must be zero. `detail` says what was counted ("over 600 frames"), and a
// count can fail on its own terms too (a sync counter that saw no sync at all counts nothing).
struct CountResult {
  std::uint64_t count = 0;
  std::string per;     // "per frame", "in 220,000 reads"
  std::string detail;  // shown beside the count
  bool trustworthy = true;
};
struct CountFigure {
  int budget = 0;
  std::string name;
  std::function<CountResult()> run;
  // Set while a count is known to fail for a reason outside the engine, waiting for its fix: the
  // row still says NO, but only --strict fails the run on it, so that everything else stays
  // guarded. Once the count holds the summary asks for the mark to go.
  std::string knownFailure;
};

// A figure measured once and held to a limit of its own (the peak memory of a playthrough): the
// row's cells as measured, and whether it holds. Like a timed figure it fails the run only with
// --strict. One too long for the smoke run is left out of it and says so.
struct LimitResult {
  std::string measured;
  std::string floor;
  std::string ratio;
  bool holds = false;
  bool run = true;
};
struct LimitFigure {
  int budget = 0;
  std::string name;
  std::string limit;  // the budget as the table says it
  std::function<LimitResult()> run;
};

struct Figures {
  std::vector<TimedFigure> timed;
  std::vector<RateFigure> rates;
  std::vector<CountFigure> counts;
  std::vector<LimitFigure> limits;
};

// How long each run lasts; the smoke run of CI keeps them short.
struct RunLength {
  int rounds = 7;
  double minSeconds = 0.1;
  bool smoke = false;
};

[[nodiscard]] double median(std::vector<double> values);
// Each round's two sides ran back to back, so their ratio is the least disturbed by the machine's
// other work; the median of those ratios is the figure.
[[nodiscard]] double medianRatio(const std::vector<double>& measured, const std::vector<double>& floors);

// Reports the items one iteration of a timed body did.
void countItems(benchmark::State& state, double itemsPerIteration);

// 1234567 as "1,234,567".
[[nodiscard]] std::string withSeparators(std::uint64_t value);

// Each part of the benchmark program adds its figures here.
void addEngineFigures(Figures& figures);
void addStoreFigures(Figures& figures);
void addSceneFigures(Figures& figures, const RunLength& length);
void addDrawingFigures(Figures& figures, const RunLength& length);
void addProgramFigures(Figures& figures, const RunLength& length);
void addIdleFigures(Figures& figures, const RunLength& length);

}  // namespace bench
