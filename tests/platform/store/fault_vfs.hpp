#pragma once

// A file layer that fails one chosen operation, as a disk with a bad moment would, or, from a
// chosen operation on, every write, as a full disk does until space is freed. Operations are
// counted from failAt() on over every file SQLite opens: opens, reads, writes, truncations,
// syncs, size queries, locks, shared-memory maps, deletions and existence checks.

#include <cstdint>
#include <mutex>

#include "tests/platform/store/vfs_shim.hpp"

namespace store_test {

class FaultVfs final : public VfsShim {
public:
  enum class Fault {
    OneError,  // the chosen operation fails with an I/O error, everything else works
    DiskFull,  // from the chosen operation on, every write fails for want of space
  };

  // Counts operations afresh; the `operation`-th from now fails (0: none).
  void failAt(std::uint64_t operation, Fault fault) {
    const std::lock_guard lock(mutex_);
    counted_ = 0;
    failAt_ = operation;
    fault_ = fault;
    fired_ = false;
  }

  // The error is over (space is back): nothing fails any more.
  void clear() {
    const std::lock_guard lock(mutex_);
    failAt_ = 0;
  }

  // True when some operation failed since failAt().
  [[nodiscard]] bool fired() {
    const std::lock_guard lock(mutex_);
    return fired_;
  }

private:
  // True when this operation fails.
  bool fails(bool isWrite) {
    const std::lock_guard lock(mutex_);
    ++counted_;
    if (failAt_ == 0) return false;
    const bool failing = fault_ == Fault::OneError ? counted_ == failAt_ : counted_ >= failAt_ && isWrite;
    fired_ = fired_ || failing;
    return failing;
  }

  int open(File& f, int flags, int* outFlags) override {
    return fails(false) ? SQLITE_CANTOPEN : VfsShim::open(f, flags, outFlags);
  }
  int read(File& f, void* data, int amount, sqlite3_int64 offset) override {
    return fails(false) ? SQLITE_IOERR_READ : VfsShim::read(f, data, amount, offset);
  }
  int write(File& f, const void* data, int amount, sqlite3_int64 offset) override {
    if (!fails(true)) return VfsShim::write(f, data, amount, offset);
    return fault_ == Fault::DiskFull ? SQLITE_FULL : SQLITE_IOERR_WRITE;
  }
  int truncate(File& f, sqlite3_int64 size) override {
    return fails(false) ? SQLITE_IOERR_TRUNCATE : VfsShim::truncate(f, size);
  }
  int sync(File& f, int flags) override { return fails(false) ? SQLITE_IOERR_FSYNC : VfsShim::sync(f, flags); }
  int fileSize(File& f, sqlite3_int64* size) override {
    return fails(false) ? SQLITE_IOERR_FSTAT : VfsShim::fileSize(f, size);
  }
  int lock(File& f, int level) override { return fails(false) ? SQLITE_IOERR_LOCK : VfsShim::lock(f, level); }
  int shmMap(File& f, int region, int size, int extend, void volatile** at) override {
    return fails(false) ? SQLITE_IOERR_SHMMAP : VfsShim::shmMap(f, region, size, extend, at);
  }
  int remove(const char* name, int syncDir) override {
    return fails(false) ? SQLITE_IOERR_DELETE : VfsShim::remove(name, syncDir);
  }
  int access(const char* name, int flags, int* result) override {
    return fails(false) ? SQLITE_IOERR_ACCESS : VfsShim::access(name, flags, result);
  }

  std::mutex mutex_;
  std::uint64_t counted_ = 0;
  std::uint64_t failAt_ = 0;
  Fault fault_ = Fault::OneError;
  bool fired_ = false;
};

}  // namespace store_test
