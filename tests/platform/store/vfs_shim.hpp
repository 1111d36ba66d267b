#pragma once

// A file layer of the tests' own between SQLite and its default one. While a shim lives it is
// SQLite's default, so the store meets it without knowing; every call goes through a virtual
// operation that forwards to the default layer unless a test's shim changes it. One shim at a
// time, and every store on it is closed before it goes.

#include <sqlite3.h>

#include <new>
#include <string>
#include <string_view>

namespace store_test {

class VfsShim {
public:
  // What the shim knows of a file SQLite opened through it.
  struct File {
    sqlite3_file base;   // must come first: SQLite sees only this
    sqlite3_file* real;  // the default layer's own file, in the room right after this header
    VfsShim* shim;
    std::string name;    // empty for SQLite's nameless temporary files
    int flags;           // SQLITE_OPEN_MAIN_DB, SQLITE_OPEN_WAL, …
    // SQLite's own name, handed on as it is: the default layer reads the URI parameters that
    // SQLite keeps after its end, which a copy would not have.
    const char* sqliteName;
  };

  VfsShim() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.pNext = nullptr;
    vfs_.zName = "tweeko-test-shim";
    vfs_.pAppData = this;
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = [](sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
      return shimOf(vfs).openFile(name, file, flags, outFlags);
    };
    vfs_.xDelete = [](sqlite3_vfs* vfs, const char* name, int syncDir) { return shimOf(vfs).remove(name, syncDir); };
    vfs_.xAccess = [](sqlite3_vfs* vfs, const char* name, int flags, int* result) {
      return shimOf(vfs).access(name, flags, result);
    };
    sqlite3_vfs_register(&vfs_, 1);
  }
  virtual ~VfsShim() { sqlite3_vfs_unregister(&vfs_); }
  VfsShim(const VfsShim&) = delete;
  VfsShim& operator=(const VfsShim&) = delete;

protected:
  static bool isStoreFile(const File& file) {
    return (file.flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
  }

  [[nodiscard]] sqlite3_vfs* real() const { return real_; }
  static const sqlite3_io_methods& methods(const File& f) { return *f.real->pMethods; }

  virtual int open(File& f, int flags, int* outFlags) {
    return real_->xOpen(real_, f.sqliteName, f.real, flags, outFlags);
  }
  virtual int close(File& f) { return methods(f).xClose(f.real); }
  virtual int read(File& f, void* data, int amount, sqlite3_int64 offset) {
    return methods(f).xRead(f.real, data, amount, offset);
  }
  virtual int write(File& f, const void* data, int amount, sqlite3_int64 offset) {
    return methods(f).xWrite(f.real, data, amount, offset);
  }
  virtual int truncate(File& f, sqlite3_int64 size) { return methods(f).xTruncate(f.real, size); }
  virtual int sync(File& f, int flags) { return methods(f).xSync(f.real, flags); }
  virtual int fileSize(File& f, sqlite3_int64* size) { return methods(f).xFileSize(f.real, size); }
  virtual int lock(File& f, int level) { return methods(f).xLock(f.real, level); }
  virtual int fileControl(File& f, int op, void* arg) { return methods(f).xFileControl(f.real, op, arg); }
  virtual int shmMap(File& f, int region, int size, int extend, void volatile** at) {
    return methods(f).xShmMap(f.real, region, size, extend, at);
  }
  virtual int remove(const char* name, int syncDir) { return real_->xDelete(real_, name, syncDir); }
  virtual int access(const char* name, int flags, int* result) { return real_->xAccess(real_, name, flags, result); }

private:
  static VfsShim& shimOf(sqlite3_vfs* vfs) { return *static_cast<VfsShim*>(vfs->pAppData); }
  static File& fileOf(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }

  int openFile(const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = new (file) File{{nullptr}, nullptr, this, name ? name : "", flags, name};
    f->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(File));
    f->real->pMethods = nullptr;
    const int result = open(*f, flags, outFlags);
    if (f->real->pMethods == nullptr) {
      f->~File();
      file->pMethods = nullptr;
      return result == SQLITE_OK ? SQLITE_CANTOPEN : result;
    }
    file->pMethods = &ioMethods();
    return result;
  }

  // Trampolines from SQLite's calls to the shim's operations. (Lambdas in a constant initializer
  // inside the class would be compiled before the class is complete, and GCC then binds their
  // calls to this class's own operations instead of the overriding ones.)
  static int closeFile(sqlite3_file* file) {
    File& f = fileOf(file);
    const int result = f.shim->close(f);
    f.~File();
    return result;
  }
  static int readFile(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
    return fileOf(file).shim->read(fileOf(file), data, amount, offset);
  }
  static int writeFile(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    return fileOf(file).shim->write(fileOf(file), data, amount, offset);
  }
  static int truncateFile(sqlite3_file* file, sqlite3_int64 size) {
    return fileOf(file).shim->truncate(fileOf(file), size);
  }
  static int syncFile(sqlite3_file* file, int flags) { return fileOf(file).shim->sync(fileOf(file), flags); }
  static int sizeOfFile(sqlite3_file* file, sqlite3_int64* size) {
    return fileOf(file).shim->fileSize(fileOf(file), size);
  }
  static int lockFile(sqlite3_file* file, int level) { return fileOf(file).shim->lock(fileOf(file), level); }
  static int unlockFile(sqlite3_file* file, int level) { return methods(fileOf(file)).xUnlock(fileOf(file).real, level); }
  static int checkReservedLock(sqlite3_file* file, int* held) {
    return methods(fileOf(file)).xCheckReservedLock(fileOf(file).real, held);
  }
  static int controlFile(sqlite3_file* file, int op, void* arg) {
    return fileOf(file).shim->fileControl(fileOf(file), op, arg);
  }
  static int sectorSize(sqlite3_file* file) { return methods(fileOf(file)).xSectorSize(fileOf(file).real); }
  static int deviceCharacteristics(sqlite3_file* file) {
    return methods(fileOf(file)).xDeviceCharacteristics(fileOf(file).real);
  }
  static int mapShared(sqlite3_file* file, int region, int size, int extend, void volatile** at) {
    return fileOf(file).shim->shmMap(fileOf(file), region, size, extend, at);
  }
  static int lockShared(sqlite3_file* file, int offset, int n, int flags) {
    return methods(fileOf(file)).xShmLock(fileOf(file).real, offset, n, flags);
  }
  static void sharedBarrier(sqlite3_file* file) { methods(fileOf(file)).xShmBarrier(fileOf(file).real); }
  static int unmapShared(sqlite3_file* file, int remove) {
    return methods(fileOf(file)).xShmUnmap(fileOf(file).real, remove);
  }
  static int fetch(sqlite3_file* file, sqlite3_int64 at, int n, void** pages) {
    return methods(fileOf(file)).xFetch(fileOf(file).real, at, n, pages);
  }
  static int unfetch(sqlite3_file* file, sqlite3_int64 at, void* page) {
    return methods(fileOf(file)).xUnfetch(fileOf(file).real, at, page);
  }

  static const sqlite3_io_methods& ioMethods() {
    static const sqlite3_io_methods table = {
        3,          closeFile,  readFile,    writeFile,    truncateFile, syncFile,   sizeOfFile,
        lockFile,   unlockFile, checkReservedLock,          controlFile,  sectorSize, deviceCharacteristics,
        mapShared,  lockShared, sharedBarrier, unmapShared, fetch,        unfetch,
    };
    return table;
  }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
};

}  // namespace store_test
