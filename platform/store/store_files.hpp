#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/common/file_descriptor.hpp"

// The files of the progress store on disk: its private folder, its private files, its lock, and
// the files kept beside a database, which must always move together with it.
namespace platform {

// The store's log of changes beside its database file (change_log.hpp).
inline constexpr std::string_view kChangeLogSuffix = "-changes";

// The companions kept beside a database file, SQLite's and the store's log of changes; each
// belongs to that file alone.
inline constexpr std::array<std::string_view, 4> kSidecarSuffixes{"-wal", "-shm", "-journal", kChangeLogSuffix};

// "progress.sqlite3" + "-wal": the names of sidecars, scratch copies and set-aside files.
[[nodiscard]] std::filesystem::path appendToName(const std::filesystem::path& file, std::string_view suffix);

// No store file, nor any of its sidecars, is ever larger than this: the game's progress is a few
// hundred short values. Anything larger came from somewhere else and is neither read nor copied.
inline constexpr std::uintmax_t kLargestStoreFile = std::uintmax_t{64} << 20;

// True when anything (a file, a folder, a dangling link) has this name.
[[nodiscard]] bool nameTaken(const std::filesystem::path& path) noexcept;
[[nodiscard]] bool hasSidecars(const std::filesystem::path& file);

// True when this process may write the file and make files beside it: not so on a read-only disk,
// in a read-only folder or for a read-only file.
[[nodiscard]] bool writableHere(const std::filesystem::path& file);

// What a name holds, never looking through a link.
enum class NameHolds { Nothing, File, Link, Other };
[[nodiscard]] NameHolds whatIsAt(const std::filesystem::path& path) noexcept;

// Which file a descriptor or a name leads to: its device and inode, and nothing else.
struct FileIdentity {
  std::uint64_t deviceMajor = 0;
  std::uint64_t deviceMinor = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The file the descriptor holds, or the one the name holds (never looking through a link), found
// without asking for its times: a file whose times were asked for gets a fresh, fine-grained time
// of change at its next write, and every sync after such a write has to write the file's inode as
// well as its data. Nothing when it cannot be told.
[[nodiscard]] std::optional<FileIdentity> identityOf(int fd) noexcept;
[[nodiscard]] std::optional<FileIdentity> identityAt(const std::filesystem::path& name) noexcept;

// True when every sidecar of the file is a plain file or missing: no link, folder or device that
// SQLite would open through.
[[nodiscard]] bool sidecarsArePlain(const std::filesystem::path& file);

// Moves whatever has this name (a link, never followed; a folder; a file) to
// "<name>.broken-<local time>" beside it, as a damaged file is set aside. True once the name is free.
bool setAside(const std::filesystem::path& name);

// Sets aside every sidecar of the file that is not a plain file (a link, a folder, a pipe), so that
// nothing is ever read or written through it; one line for all of them. True when every sidecar
// name is a plain file or free afterwards.
bool setAsideStrangeSidecars(const std::filesystem::path& file);

// Creates the folder and its missing parents, each new one readable by the user alone (0700).
// Folders that already exist are left as they are. True when the folder exists afterwards.
bool createPrivateDirectories(const std::filesystem::path& dir);

// Creates the file, or empties it, with mode 0600 whatever the umask.
bool createPrivateFile(const std::filesystem::path& file);

// Takes away every permission but the user's own from the file and its sidecars, where a copy, an
// older game or a lax umask left more: the progress is the child's alone. Links are left alone.
void makePrivate(const std::filesystem::path& file) noexcept;

// Makes a file's contents, or the creations and renames inside a folder, survive a power cut.
bool syncFile(const std::filesystem::path& file) noexcept;
void syncDirectory(const std::filesystem::path& dir) noexcept;

// Renames without ever replacing what already has the new name.
bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) noexcept;

// How putting a new store file in the place of an old one went.
enum class Replacement {
  Done,      // the new file is in place; the old one and its sidecars are set aside
  Failed,    // nothing moved: the old file and its sidecars are where they were
  Stranded,  // the old file is set aside but the new one could not take its place
};

// Moves the file (if any) and its sidecars to "<name>.broken-<local time>" beside it ("-2", "-3" …
// when that name is taken), then renames `replacement` into the file's place and syncs the folder.
// A step that fails puts back what had moved. Nothing is ever deleted.
[[nodiscard]] Replacement installReplacement(const std::filesystem::path& replacement,
                                             const std::filesystem::path& file);

// Copies the file and its journals (not the shared-memory index, which SQLite rebuilds) to `copy`,
// reading only the parts of a sparse file that hold data. False when one of them is a link, no
// plain file, larger than kLargestStoreFile, or cannot be copied.
bool copyWithJournals(const std::filesystem::path& file, const std::filesystem::path& copy);

// Removes a scratch file of the store's own and its sidecars; never used on the child's progress.
// Folders are left alone: the store never makes one under a scratch name.
void removeScratch(const std::filesystem::path& file);

// An exclusive hold on one of the store's files for as long as it lives, taken without waiting on
// the open file itself, so that it holds whatever happens to the names around it; the kernel
// lets go of it when the game ends in any way, a crash included.
class StoreLock {
public:
  enum class State {
    None,           // not asked for yet
    Held,           // this copy of the game owns the file
    HeldElsewhere,  // another copy of the game owns it
    Unavailable,    // no lock can be had here (no such file, a link, or a file system without locks)
  };

  StoreLock() noexcept = default;
  // "<store file>.lock", made when missing: the gate every start passes first, so that two starts
  // never build, replace or set aside the same store at once.
  [[nodiscard]] static StoreLock gate(const std::filesystem::path& file);
  // The store file as its name holds it now, never through a link: the lock that keeps a second
  // copy of the game from writing it, under this name or any other.
  [[nodiscard]] static StoreLock onFile(const std::filesystem::path& file);

  [[nodiscard]] State state() const noexcept { return state_; }

private:
  StoreLock(FileDescriptor fd, State state) noexcept : fd_(std::move(fd)), state_(state) {}
  [[nodiscard]] static StoreLock hold(FileDescriptor fd);

  FileDescriptor fd_;
  State state_ = State::None;
};

}  // namespace platform
