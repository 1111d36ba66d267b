// The progress store: reads are served from memory, a changed value costs one durable commit
// (on the store's writer thread), an unchanged value costs nothing beyond the lookup.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/sqlite_progress_store.hpp"

namespace {

// A fresh store in a temporary folder that goes with it.
class ScratchStore {
public:
  ScratchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tweeko-bench-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    store_.emplace(folder_ / "progress.sqlite3");
    store_->setString("ZERO", "YES");
    store_->setInt("0", 3);
    store_->endFrame();
    store_->flush();
  }
  ~ScratchStore() {
    store_.reset();
    std::filesystem::remove_all(folder_);
  }
  platform::SqliteProgressStore& operator*() { return *store_; }

private:
  std::filesystem::path folder_;
  std::optional<platform::SqliteProgressStore> store_;
};

void storeRead(benchmark::State& state) {
  ScratchStore store;
  for (auto _ : state) {
    benchmark::DoNotOptimize((*store).stringEquals("ZERO", "YES"));
    benchmark::DoNotOptimize((*store).getInt("0"));
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(storeRead);

// One changed value per frame, waited for until it is on disk.
void storeWriteChangedDurable(benchmark::State& state) {
  ScratchStore store;
  std::int32_t value = 0;
  for (auto _ : state) {
    (*store).setInt("0", ++value);
    (*store).endFrame();
    (*store).flush();
  }
}
BENCHMARK(storeWriteChangedDurable)->UseRealTime();

// The same value written again and the frame ended: nothing reaches the writer.
void storeWriteUnchanged(benchmark::State& state) {
  ScratchStore store;
  for (auto _ : state) {
    (*store).setInt("0", 3);
    (*store).setString("ZERO", "YES");
    (*store).endFrame();
  }
  benchmark::DoNotOptimize((*store).commits());
}
BENCHMARK(storeWriteUnchanged);

}  // namespace
