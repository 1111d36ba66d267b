#pragma once

#include <cstdint>

namespace bench {

// The benchmark program puts its own fsync, fdatasync, sync_file_range and msync in front of the
// C library's (SQLite and the store's file code reach them through the dynamic linker), counts
// each call and passes it on. A call that makes data durable waits for the disk, which the frame
// thread must never do.
[[nodiscard]] std::uint64_t syncCallsOnThisThread() noexcept;
[[nodiscard]] std::uint64_t syncCallsInProcess() noexcept;

// The same program puts its own write, pwrite and pwrite64 in front too: how many calls every
// thread made and how many bytes they handed over, so that a commit's cost on the disk can be told.
[[nodiscard]] std::uint64_t writeCallsInProcess() noexcept;
[[nodiscard]] std::uint64_t bytesWrittenInProcess() noexcept;

// And its own stat calls (every kind, statx among them): how many asked for a file's times. A file
// whose times were asked for gets a fresh, fine-grained time at its next write, and the sync after
// that write has the file's inode to write as well as its data.
[[nodiscard]] std::uint64_t timeStatCallsInProcess() noexcept;

// The writes, syncs and stat calls asking for times of the whole process since the scope began.
struct DiskCalls {
  std::uint64_t writes = 0;
  std::uint64_t bytes = 0;
  std::uint64_t syncs = 0;
  std::uint64_t timeStats = 0;
};
class DiskScope {
public:
  DiskScope() noexcept : start_(now()) {}
  [[nodiscard]] DiskCalls since() const noexcept {
    const DiskCalls end = now();
    return {end.writes - start_.writes, end.bytes - start_.bytes, end.syncs - start_.syncs,
            end.timeStats - start_.timeStats};
  }

private:
  static DiskCalls now() noexcept {
    return {writeCallsInProcess(), bytesWrittenInProcess(), syncCallsInProcess(), timeStatCallsInProcess()};
  }
  DiskCalls start_;
};

// The sync calls made since the scope began: by the calling thread, and by every other thread.
class SyncScope {
public:
  SyncScope() noexcept : ownStart_(syncCallsOnThisThread()), allStart_(syncCallsInProcess()) {}
  [[nodiscard]] std::uint64_t onThisThread() const noexcept { return syncCallsOnThisThread() - ownStart_; }
  [[nodiscard]] std::uint64_t onOtherThreads() const noexcept {
    return syncCallsInProcess() - allStart_ - onThisThread();
  }

private:
  std::uint64_t ownStart_;
  std::uint64_t allStart_;
};

}  // namespace bench
