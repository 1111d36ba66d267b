// Budget 8 measures the game's start-up and a full playthrough, which need the game's scenes:
// until they land, it stands in the table as rows that say so.
#include "bench/figures.hpp"

namespace bench {

void addPendingFigures(Figures& figures) {
  figures.pending.push_back({8, "time to the first presented frame", "needs the game's scenes"});
  figures.pending.push_back({8, "peak memory of a full playthrough", "needs the game's scenes"});
}

}  // namespace bench
