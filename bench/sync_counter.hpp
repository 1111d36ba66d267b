#pragma once

#include <cstdint>

namespace bench {

// The benchmark program puts its own fsync, fdatasync, sync_file_range and msync in front of the
// C library's (SQLite and the store's file code reach them through the dynamic linker), counts
// each call and passes it on. A call that makes data durable waits for the disk, which the frame
// thread must never do.
[[nodiscard]] std::uint64_t syncCallsOnThisThread() noexcept;
[[nodiscard]] std::uint64_t syncCallsInProcess() noexcept;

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
