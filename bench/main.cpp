// The benchmark program behind scripts/bench: runs every figure of the performance budgets in one
// process and prints one table. See docs/performance.md for what each figure and floor is.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/allocation_counter.hpp"
#include "bench/figures.hpp"

namespace bench {
namespace {

// What the command line asks for. The length goes on to the figures and the rounds; strict changes
// only the exit status, and markdown only how the table is printed. An empty only keeps every
// figure.
struct Options {
  RunLength length;
  bool markdown = false;
  bool strict = false;
  bool help = false;
  bool trapAllocations = false;
  std::string only;
};

// Takes the text only if all of it is one number above zero: "0.5" passes, while "7x", "0" and
// "-1" do not. The test is written as a negated > so that NaN is refused as well.
std::optional<double> parseNumber(std::string_view text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || !(value > 0.0)) return std::nullopt;
  return value;
}

// Gives nothing for an unknown argument and also for an option whose value is missing: a last
// "--rounds" fails its hasValue test and falls through to the final else. --help does not end the
// loop, so a bad argument after it still counts as an error.
std::optional<Options> parseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--smoke") {
      // This replaces the whole length, so --rounds and --min-time change a smoke run only when
      // they come after it.
      options.length = {3, 0.01, true};
    } else if (arg == "--markdown") {
      options.markdown = true;
    } else if (arg == "--strict") {
      options.strict = true;
    } else if (arg == "--trap-allocations") {
      options.trapAllocations = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--rounds" && hasValue) {
      const auto rounds = parseNumber(argv[++i]);
      if (!rounds) return std::nullopt;
      // The fraction is cut off, so 2.7 gives 2 rounds; 0.5 would give 0 and is raised to 1.
      options.length.rounds = std::max(1, static_cast<int>(*rounds));
    } else if (arg == "--min-time" && hasValue) {
      const auto seconds = parseNumber(argv[++i]);
      if (!seconds) return std::nullopt;
      options.length.minSeconds = *seconds;
    } else if (arg == "--only" && hasValue) {
      options.only = argv[++i];
    } else {
      return std::nullopt;
    }
  }
  return options;
}

// The numbers in this text repeat the defaults of RunLength and the values set for --smoke, and
// have to be changed along with them. main prints it through data(), which works because a literal
// ends in a zero byte.
constexpr std::string_view kUsage =
    "usage: tweeko_bench [--smoke] [--rounds N] [--min-time SECONDS] [--only TEXT] [--markdown] [--strict]\n"
    "                    [--trap-allocations]\n"
    "  --smoke             a short run for CI: 3 rounds of 0.01 s\n"
    "  --rounds N          alternating rounds of each figure and its floor (default 7)\n"
    "  --min-time S        the shortest run of one side of one round (default 0.1 s)\n"
    "  --only TEXT         only the figures whose name holds TEXT\n"
    "  --markdown          print the table as Markdown, as docs/performance.md keeps it\n"
    "  --strict            fail on any figure over its budget, known failures included\n"
    "  --trap-allocations  abort at the first allocation a counter sees (run it under gdb)\n"
    "Exit status: 1 when an exact counter is above zero (or, with --strict, any figure fails).\n";

// ---- Collecting the runs ----

struct Side {
  // The index in the list of timed figures, which Collector uses for its own lists too.
  std::size_t figure;
  // True for a run of the figure itself, false for a run of its floor.
  bool measured;
};

// Receives each finished run from the benchmark library and files its time under the figure and
// side that registerRounds noted for its name. It keeps a reference to the figures, so that list
// must outlive it and keep its order while indexes are in use.
class Collector final : public benchmark::BenchmarkReporter {
public:
  explicit Collector(std::map<std::string, Side> sides, const std::vector<TimedFigure>& figures)
      : sides_(std::move(sides)), figures_(figures), measured_(figures.size()), floors_(figures.size()),
        errors_(figures.size()) {}

  // Returning false here would make the library stop before the first benchmark.
  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) record(run);
    // Progress goes to stderr, so that stdout holds only the table and the lines under it.
    std::fputc('.', stderr);
    std::fflush(stderr);
  }

  [[nodiscard]] const std::vector<double>& measured(std::size_t figure) const { return measured_[figure]; }
  [[nodiscard]] const std::vector<double>& floors(std::size_t figure) const { return floors_[figure]; }
  [[nodiscard]] const std::string& error(std::size_t figure) const { return errors_[figure]; }

private:
  void record(const Run& run) {
    // function_name is the name as registered. The full name can carry suffixes the library adds,
    // such as the minimum time, and would not be found in the map.
    const auto found = sides_.find(run.run_name.function_name);
    if (found == sides_.end()) return;
    const Side side = found->second;
    // A run with an error adds no time, and its message makes timedRow report the whole figure as
    // an error, even if other rounds went well.
    if (run.error_occurred) {
      errors_[side.figure] = run.error_message;
      return;
    }
    // The library hands out manual time as real time too, so only the Cpu clock reads the other
    // value. Both are per iteration, in the nanoseconds registerRounds asks for.
    const bool real = figures_[side.figure].clock != Clock::Cpu;
    double nanos = real ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
    // A body that handles several items per iteration says so in this counter: 5000 ns with 100
    // items becomes 50 ns per item. Without it an iteration counts as one item.
    if (const auto items = run.counters.find("items"); items != run.counters.end() && items->second.value > 0.0) {
      nanos /= items->second.value;
    }
    (side.measured ? measured_ : floors_)[side.figure].push_back(nanos);
  }

  std::map<std::string, Side> sides_;
  const std::vector<TimedFigure>& figures_;
  std::vector<std::vector<double>> measured_;
  std::vector<std::vector<double>> floors_;
  std::vector<std::string> errors_;
};

// Rounds alternate which side goes first, so that neither always inherits a warm or a cold machine.
std::map<std::string, Side> registerRounds(const std::vector<TimedFigure>& figures, const RunLength& length) {
  std::map<std::string, Side> sides;
  auto add = [&](std::size_t index, bool measured, int round) {
    const TimedFigure& figure = figures[index];
    // The name is the key by which record finds the side again, as in "name/floor/3". Figures need
    // different names: emplace keeps the first entry, so a second figure's runs would be filed
    // under the first.
    const std::string name = fmt::format("{}/{}/{}", figure.name, measured ? "measured" : "floor", round);
    const BenchmarkBody& body = measured ? figure.measured : figure.floor;
    benchmark::internal::Benchmark* run = benchmark::RegisterBenchmark(name.c_str(), body);
    run->Unit(benchmark::kNanosecond)->MinTime(length.minSeconds);
    if (figure.clock == Clock::Real) run->UseRealTime();
    if (figure.clock == Clock::Manual) run->UseManualTime();
    sides.emplace(name, Side{index, measured});
  };
  for (std::size_t i = 0; i < figures.size(); ++i) {
    for (int round = 0; round < length.rounds; ++round) {
      // Round 0 runs the figure first, round 1 its floor, and so on.
      const bool measuredFirst = round % 2 == 0;
      add(i, measuredFirst, round);
      add(i, !measuredFirst, round);
    }
  }
  return sides;
}

// ---- The table ----

struct Row {
  int budget = 0;
  std::string figure;
  std::string measured;
  std::string floor;
  std::string ratio;
  std::string limit;
  std::string pass;
  // This decides the exit status; pass is only the text shown.
  bool failed = false;
  bool exact = false;
  std::string known;  // why a failing exact count does not fail the run yet
};

Row rowOf(int budget, std::string figure) {
  Row row;
  row.budget = budget;
  row.figure = std::move(figure);
  return row;
}

std::string formatTime(double nanos) {
  if (nanos < 1e3) return fmt::format("{:.1f} ns", nanos);
  if (nanos < 1e6) return fmt::format("{:.2f} µs", nanos / 1e3);
  return fmt::format("{:.3f} ms", nanos / 1e6);
}

// Columns line up by characters, not bytes ("µ", "≤" and "×" take two).
std::size_t displayWidth(std::string_view text) {
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: "µs" has three
  // bytes and width 2. The cast keeps the mask right where char is signed.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
}


Row timedRow(const TimedFigure& figure, const Collector& collected, std::size_t index) {
  Row row = rowOf(figure.budget, figure.name);
  row.limit = fmt::format("≤ {}×", figure.maxRatio);
  // Both sides must have times before a median is taken. A figure without them fails, so it cannot
  // pass by not running.
  if (!collected.error(index).empty() || collected.measured(index).empty() || collected.floors(index).empty()) {
    row.measured = collected.error(index).empty() ? "not run" : "error: " + collected.error(index);
    row.floor = row.ratio = "—";
    row.pass = "NO";
    row.failed = true;
    return row;
  }
  const double ratio = medianRatio(collected.measured(index), collected.floors(index));
  row.measured = formatTime(median(collected.measured(index))) + " per " + figure.item;
  row.floor = formatTime(median(collected.floors(index))) + " per " + figure.item;
  row.ratio = fmt::format("{:.2f}×", ratio);
  if (figure.note) row.ratio += " (" + figure.note() + ")";
  // The unrounded ratio is compared, so 1.204 against a budget of 1.2 is shown as "1.20×" and
  // fails.
  row.failed = ratio > figure.maxRatio;
  row.pass = row.failed ? "NO" : "yes";
  return row;
}

// Runs nothing itself: it takes the times already collected for the timed figure named as its
// source and turns them into simulated seconds per real second.
Row rateRow(const RateFigure& figure, const std::vector<TimedFigure>& timed, const Collector& collected) {
  Row row = rowOf(figure.budget, figure.name);
  row.floor = "1 (real time)";
  row.limit = fmt::format("≥ {}×", figure.minRate);
  const auto source =
      std::find_if(timed.begin(), timed.end(), [&](const TimedFigure& t) { return t.name == figure.source; });
  const std::size_t index = static_cast<std::size_t>(source - timed.begin());
  // When the source is not in the list, index equals the list's size. The test for end comes
  // first, so measured is never asked for that index.
  if (source == timed.end() || collected.measured(index).empty()) {
    row.measured = "not run";
    row.ratio = "—";
    row.pass = "NO";
    row.failed = true;
    return row;
  }
  const double secondsPerItem = median(collected.measured(index)) * 1e-9;
  // An item that simulates 1 s and takes 2000000 ns, which is 0.002 s, gives a rate of 500.
  const double rate = figure.simulatedSecondsPerItem / secondsPerItem;
  row.measured = fmt::format("{} simulated s per s", withSeparators(static_cast<std::uint64_t>(rate)));
  row.ratio = fmt::format("{:.0f}×", rate);
  row.failed = rate < figure.minRate;
  row.pass = row.failed ? "NO" : "yes";
  return row;
}

Row countRow(const CountFigure& figure) {
  Row row = rowOf(figure.budget, figure.name);
  row.exact = true;
  const CountResult result = figure.run();
  row.measured = fmt::format("{} {}", withSeparators(result.count), result.per);
  if (!result.detail.empty()) row.measured += " (" + result.detail + ")";
  row.floor = "0";
  row.ratio = "—";
  row.limit = "0, exact";
  // A count of zero fails too when the result says it cannot be relied on.
  row.failed = result.count != 0 || !result.trustworthy;
  row.pass = row.failed ? "NO" : "yes";
  if (!figure.knownFailure.empty()) {
    row.known = figure.knownFailure;
    // Only the text changes here. failed stays true, so --strict and printKnown still see the
    // failure, while run leaves it out of countFailed.
    if (row.failed) row.pass = "NO (known)";
  }
  return row;
}

Row limitRow(const LimitFigure& figure) {
  Row row = rowOf(figure.budget, figure.name);
  const LimitResult result = figure.run();
  row.measured = result.measured;
  row.floor = result.floor;
  row.ratio = result.ratio;
  row.limit = figure.limit;
  // A limit that could not be run here shows "—" and does not fail, not even with --strict; its
  // holds is not looked at.
  row.failed = result.run && !result.holds;
  row.pass = !result.run ? "—" : row.failed ? "NO" : "yes";
  return row;
}

void printText(const std::vector<Row>& rows) {
  const std::vector<std::string> heads{"#", "figure", "measured", "floor", "ratio", "budget", "pass"};
  auto cells = [](const Row& row) {
    return std::vector<std::string>{std::to_string(row.budget), row.figure, row.measured, row.floor,
                                    row.ratio, row.limit, row.pass};
  };
  std::vector<std::size_t> widths(heads.size());
  auto widen = [&](const std::vector<std::string>& line) {
    for (std::size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], displayWidth(line[c]));
  };
  widen(heads);
  for (const Row& row : rows) widen(cells(row));
  auto print = [&](const std::vector<std::string>& line) {
    std::string text;
    for (std::size_t c = 0; c < line.size(); ++c) {
      text += line[c];
      // The subtraction cannot go below zero, because widen has seen the heads and every row
      // before anything is printed. The 2 is the gap between columns.
      text.append(widths[c] - displayWidth(line[c]) + 2, ' ');
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    fmt::print("{}\n", text);
  };
  print(heads);
  for (const Row& row : rows) print(cells(row));
}

void printMarkdown(const std::vector<Row>& rows) {
  fmt::print("| # | figure | measured | floor | ratio | budget | pass |\n");
  fmt::print("|---|---|---|---|---|---|---|\n");
  for (const Row& row : rows) {
    fmt::print("| {} | {} | {} | {} | {} | {} | {} |\n", row.budget, row.figure, row.measured, row.floor, row.ratio,
               row.limit, row.pass);
  }
}

// Known failures are listed under the table; one that holds now asks for its mark to go.
void printKnown(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    if (row.known.empty()) continue;
    if (row.failed) {
      fmt::print("known: \"{}\" fails because {}\n", row.figure, row.known);
    } else {
      fmt::print("known failure now holds: \"{}\"; drop its mark in bench/\n", row.figure);
    }
  }
}

template <class Figure>
void keepOnly(std::vector<Figure>& figures, const std::string& only) {
  if (only.empty()) return;
  // A plain search that minds upper and lower case; the text may stand anywhere in the name.
  std::erase_if(figures, [&](const Figure& figure) { return figure.name.find(only) == std::string::npos; });
}

// Collects the figures, narrows them by name, runs counters, limits and timed figures in that
// order, and prints one table. The rates come last since they read the times collected before
// them.
int run(const Options& options) {
  // This is set before any figure is added or run.
  trapCountedAllocations(options.trapAllocations);
  Figures figures;
  addEngineFigures(figures);
  addStoreFigures(figures);
  addSceneFigures(figures, options.length);
  addDrawingFigures(figures, options.length);
  addProgramFigures(figures, options.length);
  addIdleFigures(figures, options.length);
  keepOnly(figures.timed, options.only);
  keepOnly(figures.rates, options.only);
  keepOnly(figures.counts, options.only);
  keepOnly(figures.limits, options.only);

  std::vector<Row> rows;
  std::fputs("counters", stderr);
  for (const CountFigure& figure : figures.counts) {
    rows.push_back(countRow(figure));
    std::fputc('.', stderr);
  }
  std::fputs(" limits", stderr);
  for (const LimitFigure& figure : figures.limits) {
    rows.push_back(limitRow(figure));
    std::fputc('.', stderr);
  }
  std::fputs(" timed figures", stderr);
  // The timed list must not change from here on: the sides, the collected times and the rows below
  // all use its indexes.
  Collector collected(registerRounds(figures.timed, options.length), figures.timed);
  if (!figures.timed.empty()) benchmark::RunSpecifiedBenchmarks(&collected);
  std::fputc('\n', stderr);
  for (std::size_t i = 0; i < figures.timed.size(); ++i) rows.push_back(timedRow(figures.timed[i], collected, i));
  for (const RateFigure& figure : figures.rates) rows.push_back(rateRow(figure, figures.timed, collected));
  // The sort is stable, so within one budget the rows stay in the order counters, limits, timed
  // figures, rates.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.budget < b.budget; });

  if (options.markdown) {
    printMarkdown(rows);
  } else {
    printText(rows);
  }
  printKnown(rows);
  // Only exact counts without a known reason fail an ordinary run. A timed figure over its budget
  // shows "NO" in the table, yet the exit status is 0 unless --strict is given.
  const bool countFailed =
      std::any_of(rows.begin(), rows.end(), [](const Row& r) { return r.exact && r.failed && r.known.empty(); });
  // anyFailed takes in the known failures too: --strict fails on them.
  const bool anyFailed = std::any_of(rows.begin(), rows.end(), [](const Row& r) { return r.failed; });
  fmt::print("{} rounds of at least {} s per side; {}\n", options.length.rounds, options.length.minSeconds,
             countFailed ? "an exact counter FAILED"
             : anyFailed ? "no exact counter failed beyond the known ones; some figures are over their budgets"
                         : "every budget holds");
  return countFailed || (options.strict && anyFailed) ? EXIT_FAILURE : EXIT_SUCCESS;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  const std::optional<bench::Options> options = bench::parseOptions(argc, argv);
  // Help that was asked for goes to stdout with status 0. Bad arguments send the same text to
  // stderr with status 2, apart from the 1 of a failed figure.
  if (!options || options->help) {
    std::fputs(bench::kUsage.data(), options ? stdout : stderr);
    return options ? EXIT_SUCCESS : 2;
  }
  // The library is told of the program name alone, so it never sees this program's own options,
  // which it does not know.
  int benchmarkArgc = 1;
  benchmark::Initialize(&benchmarkArgc, argv);
  return bench::run(*options);
}
