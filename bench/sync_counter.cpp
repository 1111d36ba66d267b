/*
 * Defines the C library's sync, write and stat functions anew, so that calls from anywhere in the
 * program that resolve to these names are counted and then made as raw system calls. Sync calls
 * are counted twice, per thread and for the process, which lets a caller tell its own from those
 * of other threads; writes, bytes and stat calls have process totals only. The counters never go
 * back to zero, so a measurement is the difference between two readings.
 */
#include "bench/sync_counter.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace {

// Constant initialisation matters here: a call made before main, or on a new thread, finds its
// counter ready.
constinit thread_local std::uint64_t ownCalls = 0;
constinit std::atomic<std::uint64_t> allCalls = 0;
constinit std::atomic<std::uint64_t> writeCalls = 0;
constinit std::atomic<std::uint64_t> bytesWritten = 0;
constinit std::atomic<std::uint64_t> timeStatCalls = 0;

// Every stat but a statx that leaves out the times tells a file's times.
constexpr unsigned kTimes = STATX_ATIME | STATX_MTIME | STATX_CTIME | STATX_BTIME;

// A failed write counts as a call but adds no bytes, and a short write adds only what was taken:
// 100 of 4096 bytes adds 100.
ssize_t countWrite(long result) noexcept {
  writeCalls.fetch_add(1, std::memory_order_relaxed);
  if (result > 0) bytesWritten.fetch_add(static_cast<std::uint64_t>(result), std::memory_order_relaxed);
  return static_cast<ssize_t>(result);
}

// Runs before the system call, so a sync that fails is counted as well. Relaxed order is enough
// for a tally that guards no other data.
void count() noexcept {
  ++ownCalls;
  allCalls.fetch_add(1, std::memory_order_relaxed);
}

// The system calls themselves, without going back through the C library's names (which are ours).
int passOn(long result) noexcept { return static_cast<int>(result); }

// This system call has no mask to leave the times out, so each call counts. The buffer is a void
// pointer because both stat and stat64 structures come through here.
int statAt(int dirfd, const char* path, void* info, int flags) noexcept {
  timeStatCalls.fetch_add(1, std::memory_order_relaxed);
  return passOn(::syscall(SYS_newfstatat, dirfd, path, info, flags));
}

}  // namespace

namespace bench {
std::uint64_t syncCallsOnThisThread() noexcept { return ownCalls; }
std::uint64_t syncCallsInProcess() noexcept { return allCalls.load(std::memory_order_relaxed); }
std::uint64_t writeCallsInProcess() noexcept { return writeCalls.load(std::memory_order_relaxed); }
std::uint64_t bytesWrittenInProcess() noexcept { return bytesWritten.load(std::memory_order_relaxed); }
std::uint64_t timeStatCallsInProcess() noexcept { return timeStatCalls.load(std::memory_order_relaxed); }
}  // namespace bench

extern "C" {

// Calling the library's fsync from here would come straight back to this function; syscall avoids
// that, and still sets errno and returns -1 on failure as callers expect.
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

ssize_t write(int fd, const void* data, size_t bytes) { return countWrite(::syscall(SYS_write, fd, data, bytes)); }

ssize_t pwrite(int fd, const void* data, size_t bytes, off_t offset) {
  return countWrite(::syscall(SYS_pwrite64, fd, data, bytes, offset));
}

ssize_t pwrite64(int fd, const void* data, size_t bytes, off64_t offset) {
  return countWrite(::syscall(SYS_pwrite64, fd, data, bytes, offset));
}

int msync(void* address, size_t length, int flags) {
  count();
  return passOn(::syscall(SYS_msync, address, length, flags));
}

int stat(const char* path, struct stat* info) noexcept { return statAt(AT_FDCWD, path, info, 0); }
int stat64(const char* path, struct stat64* info) noexcept { return statAt(AT_FDCWD, path, info, 0); }
int lstat(const char* path, struct stat* info) noexcept { return statAt(AT_FDCWD, path, info, AT_SYMLINK_NOFOLLOW); }
int lstat64(const char* path, struct stat64* info) noexcept {
  return statAt(AT_FDCWD, path, info, AT_SYMLINK_NOFOLLOW);
}
// With AT_EMPTY_PATH an empty path means the descriptor itself, so fstat can share the same route.
int fstat(int fd, struct stat* info) noexcept { return statAt(fd, "", info, AT_EMPTY_PATH); }
int fstat64(int fd, struct stat64* info) noexcept { return statAt(fd, "", info, AT_EMPTY_PATH); }
int fstatat(int dirfd, const char* path, struct stat* info, int flags) noexcept {
  return statAt(dirfd, path, info, flags);
}
int fstatat64(int dirfd, const char* path, struct stat64* info, int flags) noexcept {
  return statAt(dirfd, path, info, flags);
}

int statx(int dirfd, const char* path, int flags, unsigned int mask, struct statx* info) noexcept {
  // One time bit in the mask is enough to count; a statx that asks only for the size, say, is
  // passed on uncounted.
  if ((mask & kTimes) != 0) timeStatCalls.fetch_add(1, std::memory_order_relaxed);
  return passOn(::syscall(SYS_statx, dirfd, path, flags, mask, info));
}

}  // extern "C"
