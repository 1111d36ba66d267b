/*
 * Creates, copies, renames and removes a database file together with its sidecars, the names made
 * by adding each of kSidecarSuffixes to its own. Moving a store aside picks one unused target
 * name, renames the sidecars, then the database, and syncs the folder. Nothing is remembered
 * between calls: each looks at the disk afresh. Failures come back as false or an empty optional,
 * except from syncDirectory and removeScratch, which report nothing.
 */
#include "platform/store_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

// RAII for a plain file descriptor.
class FileDescriptor {
public:
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  ~FileDescriptor() {
    // A failed open leaves -1 here, which must not be passed to close.
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  [[nodiscard]] int get() const noexcept { return fd_; }
  [[nodiscard]] bool valid() const noexcept { return fd_ >= 0; }

private:
  int fd_;
};

bool isDirectory(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

std::string localTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &local);
  return std::string(text, length);
}

// Tries the plain timestamped name, then "-2", "-3" and so on up to "-1000". A candidate is also
// refused when only a sidecar of that name exists, since moveAside needs all of the target names
// free.
std::optional<fs::path> freeBrokenName(const fs::path& file) {
  const std::string base = ".broken-" + localTimestamp();
  constexpr int kMaxTries = 1000;
  for (int n = 1; n <= kMaxTries; ++n) {
    const fs::path candidate = appendToName(file, n == 1 ? base : base + "-" + std::to_string(n));
    if (!nameTaken(candidate) && !hasSidecars(candidate)) return candidate;
  }
  return std::nullopt;
}

// A missing source counts as success, so a database without a "-shm" file, for instance, still
// moves.
bool renameIfPresent(const fs::path& from, const fs::path& to) {
  return !nameTaken(from) || renameNoReplace(from, to);
}

bool copyIfPresent(const fs::path& from, const fs::path& to) {
  if (!nameTaken(from)) return true;
  std::error_code error;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
  // Set after the copy, as copy_file may carry over the wider permissions of the source.
  if (!error) fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, error);
  return !error;
}

}  // namespace

fs::path appendToName(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  // Unlike /=, += adds no separator, so the result stays in the same folder.
  result += std::string(suffix);
  return result;
}

bool nameTaken(const fs::path& path) {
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
  // The empty path ends the recursion for relative names: "a/b" leads to "a", then to "".
  if (dir.empty() || isDirectory(dir)) return true;
  if (!createPrivateDirectories(dir.parent_path())) return false;
  // EEXIST is fine if a folder is there now: another process may have made it since the check
  // above.
  if (::mkdir(dir.c_str(), 0700) != 0 && !(errno == EEXIST && isDirectory(dir))) return false;
  syncDirectory(dir.parent_path().empty() ? fs::path(".") : dir.parent_path());
  return true;
}

bool createPrivateFile(const fs::path& file) {
  // O_NOFOLLOW makes the open fail on a link, so O_TRUNC never empties the file it points to.
  const FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
  // The umask may have taken bits away (or a file left by a crash may have others): set exactly 0600.
  return fd.valid() && ::fchmod(fd.get(), 0600) == 0;
}

void syncDirectory(const fs::path& dir) {
  const FileDescriptor fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) ::fsync(fd.get());
}

bool renameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Some file systems cannot rename without replacing; the name was free a moment ago there.
  const bool unsupported = errno == EINVAL || errno == ENOSYS;
  // Plain rename would replace the target, hence the check just before it. Other errors, such as
  // EEXIST for a taken name, return false.
  return unsupported && !nameTaken(to) && std::rename(from.c_str(), to.c_str()) == 0;
}

std::optional<fs::path> moveAside(const fs::path& file) {
  const std::optional<fs::path> target = freeBrokenName(file);
  if (!target) return std::nullopt;
  // The journals go first: a journal left behind without its database would be played into the
  // new database that takes the old one's place.
  for (const std::string_view suffix : kSidecarSuffixes) {
    if (!renameIfPresent(appendToName(file, suffix), appendToName(*target, suffix))) return std::nullopt;
  }
  if (!renameIfPresent(file, *target)) return std::nullopt;
  syncDirectory(file.parent_path());
  return target;
}

bool copyWithJournals(const fs::path& file, const fs::path& copy) {
  // If the source has no journal, one left over from an earlier copy would otherwise be paired
  // with the new database.
  removeScratch(copy);
  return copyIfPresent(file, copy) && copyIfPresent(appendToName(file, "-wal"), appendToName(copy, "-wal")) &&
         copyIfPresent(appendToName(file, "-journal"), appendToName(copy, "-journal"));
}

void removeScratch(const fs::path& file) {
  // The error is ignored: a missing name is normal, and one failure must not stop the other
  // removals.
  std::error_code error;
  fs::remove(file, error);
  for (const std::string_view suffix : kSidecarSuffixes) fs::remove(appendToName(file, suffix), error);
}

}  // namespace platform
