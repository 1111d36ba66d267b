#pragma once

// A file layer that cuts the power: it counts the changes SQLite makes to the store's files
// (writes, truncations, syncs), and at the chosen one the power goes. That change and every later
// call fails, as nothing runs any more; then cutPower() puts every file back to what a disk holds
// after such a cut: what was synced, plus, if the disk got around to it, any of the sectors
// written since. Files are tracked by name from their first change on; a file renamed by the
// store itself is never changed through SQLite while it has unsynced writes.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "tests/platform/store/vfs_shim.hpp"

namespace store_test {

class PowerCutVfs final : public VfsShim {
public:
  enum class Disk {
    DropsUnsynced,  // everything written since the last sync is gone
    KeepsSome,      // each 512-byte sector written since then made it or not, in any order
  };

  // The power goes at the `change`-th change from now (1 is the next one); 0 never.
  void cutAt(std::uint64_t change) {
    const std::lock_guard lock(mutex_);
    changesLeft_ = change;
    cut_ = false;
  }

  [[nodiscard]] bool cut() const { return cut_; }

  // Puts every tracked file back as the disk holds it after the cut; the shared-memory index of
  // `store` goes too (it lives in memory), and the power is back.
  void cutPower(const std::filesystem::path& store, Disk disk, std::mt19937_64& random) {
    const std::lock_guard lock(mutex_);
    for (auto& [name, file] : files_) {
      if (!std::filesystem::exists(name)) continue;
      std::string content = file.durable;
      for (const Change& change : file.pending) {
        if (disk == Disk::KeepsSome) applySome(content, change, random);
      }
      writeWhole(name, content);
    }
    files_.clear();
    std::error_code error;
    std::filesystem::remove(store.string() + "-shm", error);
    cut_ = false;
    changesLeft_ = 0;
  }

private:
  struct Change {
    bool truncation;
    sqlite3_int64 offset;  // the new size, for a truncation
    std::string bytes;
  };
  struct Tracked {
    std::string durable;
    std::vector<Change> pending;
  };

  static std::string readWhole(const std::string& name) {
    std::string content;
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return content;
    char chunk[1 << 16];
    ssize_t got = 0;
    while ((got = ::read(fd, chunk, sizeof chunk)) > 0) content.append(chunk, static_cast<std::size_t>(got));
    ::close(fd);
    return content;
  }

  static void writeWhole(const std::string& name, const std::string& content) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return;
    std::size_t done = 0;
    while (done < content.size()) {
      const ssize_t wrote = ::write(fd, content.data() + done, content.size() - done);
      if (wrote <= 0) break;
      done += static_cast<std::size_t>(wrote);
    }
    ::close(fd);
  }

  static void apply(std::string& content, const Change& change) {
    if (change.truncation) {
      content.resize(static_cast<std::size_t>(change.offset));
      return;
    }
    const auto at = static_cast<std::size_t>(change.offset);
    if (content.size() < at + change.bytes.size()) content.resize(at + change.bytes.size());
    content.replace(at, change.bytes.size(), change.bytes);
  }

  static void applySome(std::string& content, const Change& change, std::mt19937_64& random) {
    if (change.truncation) {
      if (random() % 2 == 0) apply(content, change);
      return;
    }
    constexpr std::size_t kSector = 512;
    for (std::size_t at = 0; at < change.bytes.size(); at += kSector) {
      if (random() % 2 != 0) continue;
      apply(content, {false, change.offset + static_cast<sqlite3_int64>(at), change.bytes.substr(at, kSector)});
    }
  }

  // Counts one change; false when the power is gone, by now or at this very change.
  bool powered() {
    if (cut_) return false;
    if (changesLeft_ > 0 && --changesLeft_ == 0) {
      cut_ = true;
      return false;
    }
    return true;
  }

  Tracked& tracked(const File& f) {
    auto found = files_.find(f.name);
    if (found == files_.end()) found = files_.emplace(f.name, Tracked{readWhole(f.name), {}}).first;
    return found->second;
  }

  int open(File& f, int flags, int* outFlags) override {
    if (cut_) return SQLITE_CANTOPEN;
    return VfsShim::open(f, flags, outFlags);
  }
  int read(File& f, void* data, int amount, sqlite3_int64 offset) override {
    if (cut_) return SQLITE_IOERR_READ;
    return VfsShim::read(f, data, amount, offset);
  }
  int fileSize(File& f, sqlite3_int64* size) override {
    if (cut_) return SQLITE_IOERR_FSTAT;
    return VfsShim::fileSize(f, size);
  }
  int lock(File& f, int level) override {
    if (cut_) return SQLITE_IOERR_LOCK;
    return VfsShim::lock(f, level);
  }

  int write(File& f, const void* data, int amount, sqlite3_int64 offset) override {
    if (!isStoreFile(f)) return VfsShim::write(f, data, amount, offset);
    const std::lock_guard lock(mutex_);
    if (!powered()) return SQLITE_IOERR_WRITE;
    Tracked& file = tracked(f);
    const int result = VfsShim::write(f, data, amount, offset);
    if (result == SQLITE_OK) {
      file.pending.push_back({false, offset, std::string(static_cast<const char*>(data), static_cast<std::size_t>(amount))});
    }
    return result;
  }

  int truncate(File& f, sqlite3_int64 size) override {
    if (!isStoreFile(f)) return VfsShim::truncate(f, size);
    const std::lock_guard lock(mutex_);
    if (!powered()) return SQLITE_IOERR_TRUNCATE;
    Tracked& file = tracked(f);
    const int result = VfsShim::truncate(f, size);
    if (result == SQLITE_OK) file.pending.push_back({true, size, {}});
    return result;
  }

  int sync(File& f, int flags) override {
    if (!isStoreFile(f)) return VfsShim::sync(f, flags);
    const std::lock_guard lock(mutex_);
    if (!powered()) return SQLITE_IOERR_FSYNC;
    const int result = VfsShim::sync(f, flags);
    if (result == SQLITE_OK) {
      Tracked& file = tracked(f);
      for (const Change& change : file.pending) apply(file.durable, change);
      file.pending.clear();
    }
    return result;
  }

  int close(File& f) override {
    const int result = VfsShim::close(f);
    const std::lock_guard lock(mutex_);
    // A file closed with everything synced is read afresh at its next change.
    if (const auto found = files_.find(f.name); found != files_.end() && found->second.pending.empty()) {
      files_.erase(found);
    }
    return result;
  }

  int remove(const char* name, int syncDir) override {
    const std::lock_guard lock(mutex_);
    if (cut_) return SQLITE_IOERR_DELETE;
    const int result = VfsShim::remove(name, syncDir);
    if (result == SQLITE_OK) files_.erase(name);
    return result;
  }

  std::mutex mutex_;
  std::map<std::string, Tracked> files_;
  std::uint64_t changesLeft_ = 0;
  std::atomic<bool> cut_ = false;
};

}  // namespace store_test
