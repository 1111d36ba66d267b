/*
 * Registers a copy of the current default SQLite file layer whose open step wraps each file in a
 * small header, then forwards calls to the real layer. Opening picks one of two method tables: the
 * store's main database gets the one that can fail reads or locks, other files the one that only
 * forwards. The chosen fault and the real layer are static, shared by the callbacks, so one
 * instance may live at a time. It must exist before the store opens its file and outlive the
 * connections made through it.
 */
#pragma once

// A file layer under SQLite that makes the store file fail as a disk, a permission or another
// program would: it cannot be opened, its reads fail, or it is locked. Every other file (scratch
// copies, journals) goes through untouched. While it lives it is SQLite's default, so the store
// meets it without knowing.

#include <sqlite3.h>

#include <string_view>

namespace store_test {

class FailingVfs {
public:
  enum class Fault { CannotOpen, ReadFails, Locked };

  explicit FailingVfs(Fault fault) {
    // Looked up before registering, since afterwards the default is this layer itself and opening
    // would call back into itself.
    real_ = sqlite3_vfs_find(nullptr);
    fault_ = fault;
    // Calls not replaced below, such as deletion and existence checks, keep the real layer's
    // functions.
    vfs_ = *real_;
    vfs_.pNext = nullptr;
    vfs_.zName = "tweeko-failing";
    vfs_.szOsFile = static_cast<int>(sizeof(Wrapped)) + real_->szOsFile;
    vfs_.xOpen = open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FailingVfs() { sqlite3_vfs_unregister(&vfs_); }
  // SQLite keeps the address of vfs_, so the object must stay where it was registered.
  FailingVfs(const FailingVfs&) = delete;
  FailingVfs& operator=(const FailingVfs&) = delete;

private:
  // SQLite hands out room for szOsFile bytes: this header, then the real layer's own file.
  struct Wrapped {
    // Must come first: SQLite sees only this part, and the casts rely on both sharing one address.
    sqlite3_file base;
    sqlite3_file* real;
  };

  static sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<Wrapped*>(file)->real; }
  static const sqlite3_io_methods& methods(sqlite3_file* file) { return *real(file)->pMethods; }

  static bool isStoreFile(const char* name, int flags) {
    return name != nullptr && (flags & SQLITE_OPEN_MAIN_DB) != 0 && std::string_view(name).ends_with("/progress.sqlite3");
  }

  static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    const bool target = isStoreFile(name, flags);
    // SQLite closes a file after a failed open only if pMethods is set, so a refused open must
    // leave it null.
    file->pMethods = nullptr;
    if (target && fault_ == Fault::CannotOpen) return SQLITE_CANTOPEN;
    auto* wrapped = reinterpret_cast<Wrapped*>(file);
    wrapped->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(Wrapped));
    const int result = real_->xOpen(real_, name, wrapped->real, flags, outFlags);
    // Follows the real layer even when its open failed, so that SQLite closes exactly what the
    // real layer needs closed.
    if (wrapped->real->pMethods != nullptr) file->pMethods = target ? &failing_ : &passing_;
    return result;
  }

  static int read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
    if (fault_ == Fault::ReadFails) return SQLITE_IOERR_READ;
    return methods(file).xRead(real(file), data, amount, offset);
  }

  static int lock(sqlite3_file* file, int level) {
    // Refuses every level, the shared lock for reading included.
    if (fault_ == Fault::Locked) return SQLITE_BUSY;
    return methods(file).xLock(real(file), level);
  }

  static sqlite3_io_methods forwarding(bool failing) {
    // Filled by position, in the order SQLite declares the members. Version 3 promises the
    // shared-memory and fetch calls, so the real layer must provide them too.
    return {
        3,
        [](sqlite3_file* f) { return methods(f).xClose(real(f)); },
        failing ? read : [](sqlite3_file* f, void* d, int n, sqlite3_int64 at) { return methods(f).xRead(real(f), d, n, at); },
        [](sqlite3_file* f, const void* d, int n, sqlite3_int64 at) { return methods(f).xWrite(real(f), d, n, at); },
        [](sqlite3_file* f, sqlite3_int64 size) { return methods(f).xTruncate(real(f), size); },
        [](sqlite3_file* f, int flags) { return methods(f).xSync(real(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) { return methods(f).xFileSize(real(f), size); },
        failing ? lock : [](sqlite3_file* f, int level) { return methods(f).xLock(real(f), level); },
        [](sqlite3_file* f, int level) { return methods(f).xUnlock(real(f), level); },
        [](sqlite3_file* f, int* held) { return methods(f).xCheckReservedLock(real(f), held); },
        [](sqlite3_file* f, int op, void* arg) { return methods(f).xFileControl(real(f), op, arg); },
        [](sqlite3_file* f) { return methods(f).xSectorSize(real(f)); },
        [](sqlite3_file* f) { return methods(f).xDeviceCharacteristics(real(f)); },
        [](sqlite3_file* f, int region, int size, int extend, void volatile** at) {
          return methods(f).xShmMap(real(f), region, size, extend, at);
        },
        [](sqlite3_file* f, int offset, int n, int flags) { return methods(f).xShmLock(real(f), offset, n, flags); },
        [](sqlite3_file* f) { methods(f).xShmBarrier(real(f)); },
        [](sqlite3_file* f, int remove) { return methods(f).xShmUnmap(real(f), remove); },
        [](sqlite3_file* f, sqlite3_int64 at, int n, void** pages) { return methods(f).xFetch(real(f), at, n, pages); },
        [](sqlite3_file* f, sqlite3_int64 at, void* page) { return methods(f).xUnfetch(real(f), at, page); },
    };
  }

  static inline sqlite3_vfs* real_ = nullptr;
  static inline Fault fault_ = Fault::CannotOpen;
  static inline const sqlite3_io_methods passing_ = forwarding(false);
  static inline const sqlite3_io_methods failing_ = forwarding(true);
  sqlite3_vfs vfs_{};
};

}  // namespace store_test
