#include "bench/sync_counter.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace {

constinit thread_local std::uint64_t ownCalls = 0;
constinit std::atomic<std::uint64_t> allCalls = 0;

void count() noexcept {
  ++ownCalls;
  allCalls.fetch_add(1, std::memory_order_relaxed);
}

// The system calls themselves, without going back through the C library's names (which are ours).
int passOn(long result) noexcept { return static_cast<int>(result); }

}  // namespace

namespace bench {
std::uint64_t syncCallsOnThisThread() noexcept { return ownCalls; }
std::uint64_t syncCallsInProcess() noexcept { return allCalls.load(std::memory_order_relaxed); }
}  // namespace bench

extern "C" {

int fsync(int fd) {
  count();
  return passOn(::syscall(SYS_fsync, fd));
}

int fdatasync(int fd) {
  count();
  return passOn(::syscall(SYS_fdatasync, fd));
}

int sync_file_range(int fd, off64_t offset, off64_t bytes, unsigned int flags) {
  count();
  return passOn(::syscall(SYS_sync_file_range, fd, offset, bytes, flags));
}

int msync(void* address, size_t length, int flags) {
  count();
  return passOn(::syscall(SYS_msync, address, length, flags));
}

}  // extern "C"
