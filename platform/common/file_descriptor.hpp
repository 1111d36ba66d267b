#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#if __has_include(<sys/file.h>)
#include <sys/file.h>
#endif

namespace platform {

// RAII for a plain file descriptor.
class FileDescriptor {
public:
  FileDescriptor() noexcept = default;
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  ~FileDescriptor() { reset(); }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  [[nodiscard]] int get() const noexcept { return fd_; }
  [[nodiscard]] bool valid() const noexcept { return fd_ >= 0; }

private:
  void reset() noexcept {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  }

  int fd_ = -1;
};

// How asking for an exclusive hold on an open file went.
enum class ExclusiveHold {
  Held,           // this process holds it until the descriptor closes
  HeldElsewhere,  // another open of the same file holds it
  Unavailable,    // the file system gives no such holds
};

// Asks, without waiting, for an exclusive lock on the file the descriptor is open on: a lock of the
// open file itself (flock), so that it covers the file under every name and link it has, and no
// other descriptor closing in this process lets go of it. A platform without such locks has a
// single game at a time by its nature (a browser tab's own storage): there the hold counts as held.
[[nodiscard]] inline ExclusiveHold holdExclusively(int fd) noexcept {
#if __has_include(<sys/file.h>) && defined(LOCK_EX)
  int result = 0;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return ExclusiveHold::Held;
  return errno == EWOULDBLOCK ? ExclusiveHold::HeldElsewhere : ExclusiveHold::Unavailable;
#else
  (void)fd;
  return ExclusiveHold::Held;
#endif
}

// True when both name the same file: same device, same inode.
[[nodiscard]] inline bool sameFile(const struct stat& a, const struct stat& b) noexcept {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace platform
