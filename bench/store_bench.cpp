// Budgets 3 and 4: the progress store's reads and writes against a raw hash map, the per-frame
// commit against a bare fdatasync, and the exact counters of both: heap allocations of a read,
// sync calls of the frame thread.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/allocation_counter.hpp"
#include "bench/figures.hpp"
#include "bench/floors.hpp"
#include "bench/scratch_store.hpp"
#include "bench/store_traffic.hpp"
#include "bench/sync_counter.hpp"
#include "engine/memory_progress_store.hpp"
#include "platform/store/change_log.hpp"

namespace bench {
namespace {

// ---- Reads ----

void readsOf(benchmark::State& state, const engine::ProgressStore& store) {
  const std::vector<StoreRead> reads = busyFrameReads();
  for (auto _ : state) readThroughStore(store, reads);
  countItems(state, static_cast<double>(reads.size()));
}

void memoryStoreReads(benchmark::State& state) {
  engine::MemoryProgressStore store;
  seedPlayedStore(store);
  readsOf(state, store);
}

void sqliteStoreReads(benchmark::State& state) {
  ScratchStore scratch;
  seedPlayedStore(scratch.store());
  scratch.store().endFrame();
  scratch.store().flush();
  readsOf(state, scratch.store());
}

void rawMapReads(benchmark::State& state) {
  engine::MemoryProgressStore seeded;
  seedPlayedStore(seeded);
  const RawMap map = rawCopy(seeded.values());
  const std::vector<StoreRead> reads = busyFrameReads();
  for (auto _ : state) readRaw(map, reads);
  countItems(state, static_cast<double>(reads.size()));
}

// ---- Writes on the frame thread ----

// Times the writes of one frame alone; what happens between frames (the store handing the frame
// to its writer) is left out, as it is the commit's figure.
template <class Writes, class BetweenFrames>
void timeFrames(benchmark::State& state, std::size_t writesPerFrame, Writes writes, BetweenFrames between) {
  std::uint32_t round = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    writes(++round);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    between();
  }
  countItems(state, static_cast<double>(writesPerFrame));
}

void memoryStoreWrites(benchmark::State& state) {
  engine::MemoryProgressStore store;
  seedPlayedStore(store);
  const std::vector<StoreWrite> writes = tapWrites();
  timeFrames(
      state, writes.size(), [&](std::uint32_t round) { writeThroughStore(store, writes, round); },
      [&] { store.endFrame(); });
}

void sqliteStoreWrites(benchmark::State& state) {
  ScratchStore scratch;
  seedPlayedStore(scratch.store());
  scratch.store().endFrame();
  scratch.store().flush();
  const std::vector<StoreWrite> writes = tapWrites();
  timeFrames(
      state, writes.size(), [&](std::uint32_t round) { writeThroughStore(scratch.store(), writes, round); },
      [&] { scratch.store().endFrame(); });
  scratch.store().flush();
}

void rawMapWrites(benchmark::State& state) {
  engine::MemoryProgressStore seeded;
  seedPlayedStore(seeded);
  RawMap map = rawCopy(seeded.values());
  const std::vector<StoreWrite> writes = tapWrites();
  timeFrames(
      state, writes.size(), [&](std::uint32_t round) { writeRaw(map, writes, round); }, [] {});
}

// ---- The per-frame commit ----

// A commit writes one record into the store's log of changes, written over in place, and one in
// every kBlocks + 1 folds the log into SQLite's file instead. The commits are timed once the log
// has gone round a few times, as in a store in use for a while, the folds among them.
constexpr int kFramesToGoRoundTheLog = 4 * (static_cast<int>(platform::ChangeLog::kBlocks) + 1);

// A played store whose frames each change `keys` of its values: each frame is ended and waited
// for until it is on disk. The game never waits (the writer thread commits while the frames go
// on); the wait here only times, or counts, the commit.
class CommittingStore {
public:
  explicit CommittingStore(std::size_t keys) {
    engine::MemoryProgressStore seeded;
    seedPlayedStore(seeded);
    seedPlayedStore(scratch_.store());
    scratch_.store().endFrame();
    scratch_.store().flush();
    writes_ = writesOfStoredKeys(seeded.values(), keys);
  }

  void writeFrame() { writeThroughStore(scratch_.store(), writes_, ++round_); }
  void commit() {
    scratch_.store().endFrame();
    scratch_.store().flush();
  }

private:
  ScratchStore scratch_;
  std::vector<StoreWrite> writes_;
  std::uint32_t round_ = 0;
};

void commitOf(benchmark::State& state, std::size_t keys) {
  CommittingStore store(keys);
  for (int frame = 0; frame < kFramesToGoRoundTheLog; ++frame) {
    store.writeFrame();
    store.commit();
  }
  for (auto _ : state) {
    store.writeFrame();
    store.commit();
  }
  countItems(state, 1.0);
}

// What each commit of rounds of the log cost the disk, counted on its own: the writes, bytes,
// syncs and stat calls every thread made (the writer's, in practice) between the frame's end and
// its landing.
std::vector<DiskCalls> diskCallsOfCommits(std::size_t keys) {
  CommittingStore store(keys);
  std::vector<DiskCalls> commits;
  for (int frame = 0; frame < kFramesToGoRoundTheLog; ++frame) {
    store.writeFrame();
    const DiskScope disk;
    store.commit();
    commits.push_back(disk.since());
  }
  return commits;
}

// A plain commit (a record of the log) syncs once; the rest fold.
bool isFold(const DiskCalls& calls) { return calls.syncs > 1; }

// The plain commits and the folds among them, by what they cost the disk.
std::string commitCost(std::size_t keys) {
  const std::vector<DiskCalls> commits = diskCallsOfCommits(keys);
  const auto plain = std::find_if_not(commits.begin(), commits.end(), isFold);
  const auto fold = std::find_if(commits.begin(), commits.end(), isFold);
  const auto folds = std::count_if(commits.begin(), commits.end(), isFold);
  std::string note = plain == commits.end() ? "no plain commit"
                                            : fmt::format("a commit: {} write, {} B, {} sync", plain->writes,
                                                          plain->bytes, plain->syncs);
  if (fold != commits.end()) {
    note += fmt::format("; {} in {} fold: {} writes, {} syncs", folds, commits.size(), fold->writes, fold->syncs);
  }
  return note;
}

void commitOfOneKey(benchmark::State& state) { commitOf(state, 1); }
void commitOfSixtyFourKeys(benchmark::State& state) { commitOf(state, 64); }

// A small record written over the start of a file beside the store's, then made durable.
void bareFdatasync(benchmark::State& state) {
  const ScratchFolder folder;
  const std::string path = (folder.path() / "record").string();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    state.SkipWithError("no scratch file can be made");
    return;
  }
  std::array<char, 64> record{};
  std::uint32_t round = 0;
  for (auto _ : state) {
    record[0] = static_cast<char>(++round);
    if (::pwrite(fd, record.data(), record.size(), 0) != static_cast<ssize_t>(record.size()) || ::fdatasync(fd) != 0) {
      state.SkipWithError("the scratch file cannot be written");
      break;
    }
  }
  ::close(fd);
  countItems(state, 1.0);
}

// ---- Exact counters ----

// Stat calls of the plain commits that ask for a file's times: each would have the record's sync
// write the log's inode too, half as much again as the record on a disk that syncs in 0.1 ms.
CountResult commitTimeStats() {
  const std::vector<DiskCalls> commits = diskCallsOfCommits(1);
  std::uint64_t count = 0;
  std::uint64_t plain = 0;
  for (const DiskCalls& calls : commits) {
    if (isFold(calls)) continue;
    count += calls.timeStats;
    ++plain;
  }
  CountResult result{count, "in " + withSeparators(plain) + " plain commits", {}};
  // One stat asked for here: a counter that does not see it is not seeing the store's either.
  const std::uint64_t before = timeStatCallsInProcess();
  struct stat info {};
  (void)::stat("/", &info);
  result.trustworthy = timeStatCallsInProcess() > before;
  return result;
}

constexpr int kCountedReadRounds = 10'000;

CountResult readAllocations() {
  engine::MemoryProgressStore memory;
  seedPlayedStore(memory);
  ScratchStore scratch;
  seedPlayedStore(scratch.store());
  scratch.store().endFrame();
  scratch.store().flush();
  const std::vector<StoreRead> reads = busyFrameReads();
  const AllocationScope allocations;
  for (int i = 0; i < kCountedReadRounds; ++i) {
    readThroughStore(memory, reads);
    readThroughStore(scratch.store(), reads);
  }
  const std::uint64_t total = 2ULL * kCountedReadRounds * reads.size();
  return {allocations.count(), "in " + withSeparators(total) + " reads", "memory and SQLite stores"};
}

constexpr int kCountedFrames = 300;

// Frames as the game runs them: every one changes a few values and ends, and nothing waits.
CountResult frameThreadSyncs() {
  ScratchStore scratch;
  seedPlayedStore(scratch.store());
  const std::vector<StoreWrite> writes = tapWrites();
  const SyncScope syncs;
  for (int frame = 0; frame < kCountedFrames; ++frame) {
    writeThroughStore(scratch.store(), writes, static_cast<std::uint32_t>(frame));
    scratch.store().endFrame();
  }
  scratch.store().flush();
  CountResult result{syncs.onThisThread(), "in " + withSeparators(kCountedFrames) + " frames",
                     fmt::format("writer thread: {}", syncs.onOtherThreads())};
  // A writer that synced nothing means the counter is not seeing the store's syncs at all.
  result.trustworthy = syncs.onOtherThreads() > 0;
  return result;
}

CountResult sqliteWriteAllocations() {
  ScratchStore scratch;
  seedPlayedStore(scratch.store());
  scratch.store().endFrame();
  scratch.store().flush();
  const std::vector<StoreWrite> writes = tapWrites();
  std::uint64_t count = 0;
  for (int frame = 0; frame < kCountedFrames; ++frame) {
    const AllocationScope allocations;
    writeThroughStore(scratch.store(), writes, static_cast<std::uint32_t>(frame));
    scratch.store().endFrame();
    count += allocations.count();
  }
  scratch.store().flush();
  return {count, fmt::format("in {} frames of {} changed writes", withSeparators(kCountedFrames), writes.size()), {}};
}

}  // namespace

void addStoreFigures(Figures& figures) {
  auto& timed = figures.timed;
  auto& counts = figures.counts;
  timed.push_back({3, "store read, in-memory store", "read", memoryStoreReads, rawMapReads, 1.3, Clock::Cpu});
  timed.push_back({3, "store read, SQLite store's map", "read", sqliteStoreReads, rawMapReads, 1.3, Clock::Cpu});
  counts.push_back({3, "store read: heap allocations", readAllocations, {}});
  timed.push_back({4, "store write, in-memory store", "write", memoryStoreWrites, rawMapWrites, 2.0, Clock::Manual});
  timed.push_back(
      {4, "store write, SQLite store, frame thread", "write", sqliteStoreWrites, rawMapWrites, 2.0, Clock::Manual});
  counts.push_back({4, "store write, SQLite store: heap allocations on the frame thread", sqliteWriteAllocations, {}});
  timed.push_back({4, "per-frame commit, 1 key changed", "commit", commitOfOneKey, bareFdatasync, 1.5, Clock::Real,
                   [] { return commitCost(1); }});
  timed.push_back({4, "per-frame commit, 64 keys changed", "commit", commitOfSixtyFourKeys, bareFdatasync, 1.5,
                   Clock::Real, [] { return commitCost(64); }});
  counts.push_back({4, "sync calls on the frame thread, SQLite store", frameThreadSyncs, {}});
  counts.push_back({4, "commit: stat calls asking a file's times", commitTimeStats, {}});
}

}  // namespace bench
