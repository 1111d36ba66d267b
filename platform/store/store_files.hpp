#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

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

// True when anything (a file, a folder, a dangling link) has this name.
[[nodiscard]] bool nameTaken(const std::filesystem::path& path) noexcept;
[[nodiscard]] bool hasSidecars(const std::filesystem::path& file);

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

// Copies the file and its journals (not the shared-memory index, which SQLite rebuilds) to `copy`.
bool copyWithJournals(const std::filesystem::path& file, const std::filesystem::path& copy);

// Removes a scratch file of the store's own and its sidecars; never used on the child's progress.
// Folders are left alone: the store never makes one under a scratch name.
void removeScratch(const std::filesystem::path& file);

// An exclusive hold on "<store file>.lock" for as long as it lives, so that two copies of the game
// never write, or set aside, the same store. The lock is taken without waiting, and the kernel
// lets go of it when the game ends in any way, a crash included.
class StoreLock {
public:
  enum class State {
    None,           // not asked for yet
    Held,           // this copy of the game owns the store
    HeldElsewhere,  // another copy of the game owns it
    Unavailable,    // no lock can be had here (no lock file can be made, or the file system has no locks)
  };

  StoreLock() noexcept = default;
  [[nodiscard]] static StoreLock take(const std::filesystem::path& file);
  ~StoreLock();
  StoreLock(StoreLock&& other) noexcept;
  StoreLock& operator=(StoreLock&& other) noexcept;
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  [[nodiscard]] State state() const noexcept { return state_; }

private:
  StoreLock(int fd, State state) noexcept : fd_(fd), state_(state) {}

  int fd_ = -1;
  State state_ = State::None;
};

}  // namespace platform
