#include "platform/store/store_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.hpp"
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

// Copies the bytes of [from, to) from one descriptor to the other.
bool copyRange(int in, int out, off_t from, off_t to) {
  constexpr std::size_t kChunk = 65536;
  std::vector<char> buffer(kChunk);
  while (from < to) {
    const auto want = static_cast<std::size_t>(std::min<off_t>(to - from, static_cast<off_t>(kChunk)));
    const ssize_t got = ::pread(in, buffer.data(), want, from);
    if (got <= 0) return got == 0;  // the file ended early: what is left stays a hole
    if (::pwrite(out, buffer.data(), static_cast<std::size_t>(got), from) != got) return false;
    from += got;
  }
  return true;
}

// The data of a sparse file lies between its holes: only that is read, and the copy keeps the
// holes, so that a huge file of nothing costs neither time nor space. A file system that cannot
// tell where its holes are has the whole file copied.
bool copyData(int in, int out, off_t size) {
  off_t at = 0;
  while (at < size) {
    const off_t data = ::lseek(in, at, SEEK_DATA);
    if (data < 0) return errno == ENXIO || (errno == EINVAL && copyRange(in, out, at, size));
    const off_t hole = ::lseek(in, data, SEEK_HOLE);
    const off_t end = hole < 0 ? size : std::min(hole, size);
    if (!copyRange(in, out, data, end)) return false;
    at = end;
  }
  return true;
}

FileIdentity identityFrom(const struct stat& info) noexcept {
  return {major(info.st_dev), minor(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// Asks for the inode alone (the device always comes with it). Where statx is missing (a browser's
// file system) or fails (a kernel or sandbox without it), a plain stat answers instead.
std::optional<FileIdentity> statxIdentity([[maybe_unused]] int dirfd, [[maybe_unused]] const char* name,
                                          [[maybe_unused]] int flags) noexcept {
#if defined(STATX_INO)
  struct statx found {};
  if (::statx(dirfd, name, flags, STATX_INO, &found) == 0) {
    return FileIdentity{found.stx_dev_major, found.stx_dev_minor, found.stx_ino};
  }
#endif
  return std::nullopt;
}

bool copyIfPresent(const fs::path& from, const fs::path& to) {
  const NameHolds holds = whatIsAt(from);
  if (holds == NameHolds::Nothing) return true;
  if (holds != NameHolds::File) return false;
  const FileDescriptor in(::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  if (!in.valid() || ::fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (static_cast<std::uintmax_t>(info.st_size) > kLargestStoreFile) return false;
  const FileDescriptor out(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
  return out.valid() && ::ftruncate(out.get(), info.st_size) == 0 && copyData(in.get(), out.get(), info.st_size);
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

bool writableHere(const fs::path& file) {
  const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0 &&
         ::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

NameHolds whatIsAt(const fs::path& path) noexcept {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR ? NameHolds::Nothing : NameHolds::Other;
  if (S_ISLNK(info.st_mode)) return NameHolds::Link;
  return S_ISREG(info.st_mode) ? NameHolds::File : NameHolds::Other;
}

std::optional<FileIdentity> identityOf(int fd) noexcept {
  if (std::optional<FileIdentity> found = statxIdentity(fd, "", AT_EMPTY_PATH)) return found;
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return identityFrom(info);
}

std::optional<FileIdentity> identityAt(const fs::path& name) noexcept {
  if (std::optional<FileIdentity> found = statxIdentity(AT_FDCWD, name.c_str(), AT_SYMLINK_NOFOLLOW)) return found;
  struct stat info {};
  if (::lstat(name.c_str(), &info) != 0) return std::nullopt;
  return identityFrom(info);
}

bool sidecarsArePlain(const fs::path& file) {
  return std::all_of(kSidecarSuffixes.begin(), kSidecarSuffixes.end(), [&](std::string_view suffix) {
    const NameHolds holds = whatIsAt(appendToName(file, suffix));
    return holds == NameHolds::Nothing || holds == NameHolds::File;
  });
}

bool setAside(const fs::path& name) {
  if (!nameTaken(name)) return true;
  const std::optional<fs::path> target = freeBrokenName(name);
  if (!target || !renameNoReplace(name, *target)) return false;
  syncDirectory(name.parent_path());
  return true;
}

bool setAsideStrangeSidecars(const fs::path& file) {
  bool plain = true;
  bool moved = false;
  for (const std::string_view suffix : kSidecarSuffixes) {
    const fs::path sidecar = appendToName(file, suffix);
    const NameHolds holds = whatIsAt(sidecar);
    if (holds == NameHolds::Nothing || holds == NameHolds::File) continue;
    const bool freed = setAside(sidecar);
    moved = moved || freed;
    plain = plain && freed;
  }
  if (moved) engine::debugLog("progress store: a link or something other than a file had the name of one of its files; it has been set aside, never followed");
  return plain;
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

StoreLock StoreLock::hold(FileDescriptor fd) {
  if (!fd.valid()) return StoreLock({}, State::Unavailable);
  switch (holdExclusively(fd.get())) {
    case ExclusiveHold::Held: return StoreLock(std::move(fd), State::Held);
    case ExclusiveHold::HeldElsewhere: return StoreLock({}, State::HeldElsewhere);
    case ExclusiveHold::Unavailable: break;
  }
  return StoreLock({}, State::Unavailable);
}

StoreLock StoreLock::gate(const fs::path& file) {
  const fs::path name = appendToName(file, ".lock");
  return hold(FileDescriptor(::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)));
}

StoreLock StoreLock::onFile(const fs::path& file) {
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  struct stat info {};
  if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return StoreLock({}, State::Unavailable);
  return hold(std::move(fd));
}

}  // namespace platform
