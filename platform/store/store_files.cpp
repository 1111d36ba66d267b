#include "platform/store/store_files.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/common/file_descriptor.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

bool isDirectory(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool isFolderOrMissing(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  return !fs::exists(status) || fs::is_directory(status);
}

std::string localTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &local);
  return std::string(text, length);
}

std::optional<fs::path> freeBrokenName(const fs::path& file) {
  const std::string base = ".broken-" + localTimestamp();
  constexpr int kMaxTries = 1000;
  for (int n = 1; n <= kMaxTries; ++n) {
    const fs::path candidate = appendToName(file, n == 1 ? base : base + "-" + std::to_string(n));
    if (!nameTaken(candidate) && !hasSidecars(candidate)) return candidate;
  }
  return std::nullopt;
}

struct Move {
  fs::path from;
  fs::path to;
};

// Where the file and each of its sidecars that exist go, the file first: should the game stop
// halfway, what is left under the file's name is journals without their database, which the
// next start sets aside too, never a database without its journal that would open as if whole.
std::optional<std::vector<Move>> planSetAside(const fs::path& file) {
  const std::optional<fs::path> target = freeBrokenName(file);
  if (!target) return std::nullopt;
  std::vector<Move> moves;
  if (nameTaken(file)) moves.push_back({file, *target});
  for (const std::string_view suffix : kSidecarSuffixes) {
    fs::path sidecar = appendToName(file, suffix);
    if (nameTaken(sidecar)) moves.push_back({std::move(sidecar), appendToName(*target, suffix)});
  }
  return moves;
}

// Puts back what has moved, the last move first; false when something stays under its new name.
Replacement undo(std::span<const Move> moved, const fs::path& dir) noexcept {
  bool restored = true;
  for (auto move = moved.rbegin(); move != moved.rend(); ++move) {
    restored = renameNoReplace(move->to, move->from) && restored;
  }
  if (!moved.empty()) syncDirectory(dir);
  return restored ? Replacement::Failed : Replacement::Stranded;
}

bool copyIfPresent(const fs::path& from, const fs::path& to) {
  if (!nameTaken(from)) return true;
  std::error_code error;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
  if (!error) fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, error);
  return !error;
}

}  // namespace

fs::path appendToName(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  result += std::string(suffix);
  return result;
}

bool nameTaken(const fs::path& path) noexcept {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

bool hasSidecars(const fs::path& file) {
  for (const std::string_view suffix : kSidecarSuffixes) {
    if (nameTaken(appendToName(file, suffix))) return true;
  }
  return false;
}

bool createPrivateDirectories(const fs::path& dir) {
  if (dir.empty() || isDirectory(dir)) return true;
  if (!createPrivateDirectories(dir.parent_path())) return false;
  if (::mkdir(dir.c_str(), 0700) != 0 && !(errno == EEXIST && isDirectory(dir))) return false;
  syncDirectory(dir.parent_path().empty() ? fs::path(".") : dir.parent_path());
  return true;
}

bool createPrivateFile(const fs::path& file) {
  const FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
  // The umask may have taken bits away (or a file left by a crash may have others): set exactly 0600.
  return fd.valid() && ::fchmod(fd.get(), 0600) == 0;
}

void makePrivate(const fs::path& file) noexcept {
  const auto tighten = [](const fs::path& name) {
    struct stat info {};
    if (::lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0) {
      ::chmod(name.c_str(), info.st_mode & 0600);
    }
  };
  try {
    tighten(file);
    for (const std::string_view suffix : kSidecarSuffixes) tighten(appendToName(file, suffix));
  } catch (...) {
    // Only building a sidecar's name can throw (out of memory); the permissions stay as they were.
  }
}

bool syncFile(const fs::path& file) noexcept {
  const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  return fd.valid() && ::fsync(fd.get()) == 0;
}

void syncDirectory(const fs::path& dir) noexcept {
  const FileDescriptor fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) ::fsync(fd.get());
}

bool renameNoReplace(const fs::path& from, const fs::path& to) noexcept {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Some file systems cannot rename without replacing; the name was free a moment ago there.
  const bool unsupported = errno == EINVAL || errno == ENOSYS;
  return unsupported && !nameTaken(to) && std::rename(from.c_str(), to.c_str()) == 0;
}

Replacement installReplacement(const fs::path& replacement, const fs::path& file) {
  const std::optional<std::vector<Move>> moves = planSetAside(file);
  if (!moves) return Replacement::Failed;
  const fs::path dir = file.parent_path();
  for (std::size_t moved = 0; moved < moves->size(); ++moved) {
    const Move& move = (*moves)[moved];
    if (!renameNoReplace(move.from, move.to)) return undo(std::span(moves->data(), moved), dir);
  }
  if (!renameNoReplace(replacement, file)) return undo(*moves, dir);
  syncDirectory(dir);
  return Replacement::Done;
}

bool copyWithJournals(const fs::path& file, const fs::path& copy) {
  removeScratch(copy);
  return copyIfPresent(file, copy) && copyIfPresent(appendToName(file, "-wal"), appendToName(copy, "-wal")) &&
         copyIfPresent(appendToName(file, "-journal"), appendToName(copy, "-journal"));
}

void removeScratch(const fs::path& file) {
  std::error_code error;
  if (!isFolderOrMissing(file)) fs::remove(file, error);
  for (const std::string_view suffix : kSidecarSuffixes) {
    const fs::path sidecar = appendToName(file, suffix);
    if (!isFolderOrMissing(sidecar)) fs::remove(sidecar, error);
  }
}

StoreLock StoreLock::take(const fs::path& file) {
  const fs::path name = appendToName(file, ".lock");
  const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return StoreLock(-1, State::Unavailable);
  int result = 0;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return StoreLock(fd, State::Held);
  const State state = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
  ::close(fd);
  return StoreLock(-1, state);
}

StoreLock::~StoreLock() {
  if (fd_ >= 0) ::close(fd_);
}

StoreLock::StoreLock(StoreLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), state_(std::exchange(other.state_, State::None)) {}

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    state_ = std::exchange(other.state_, State::None);
  }
  return *this;
}

}  // namespace platform
