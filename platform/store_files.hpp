#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

// The files of the progress store on disk: its private folder, its private files, and the files
// that SQLite keeps beside a database, which must always move together with it.
namespace platform {

// The companions SQLite keeps beside a database file; each belongs to that file alone.
inline constexpr std::array<std::string_view, 3> kSidecarSuffixes{"-wal", "-shm", "-journal"};

// "progress.sqlite3" + "-wal": the names of sidecars, scratch copies and set-aside files.
[[nodiscard]] std::filesystem::path appendToName(const std::filesystem::path& file, std::string_view suffix);

// True when anything (a file, a folder, a dangling link) has this name.
[[nodiscard]] bool nameTaken(const std::filesystem::path& path);
[[nodiscard]] bool hasSidecars(const std::filesystem::path& file);

// Creates the folder and its missing parents, each new one readable by the user alone (0700).
// Folders that already exist are left as they are. True when the folder exists afterwards.
bool createPrivateDirectories(const std::filesystem::path& dir);

// Creates the file, or empties it, with mode 0600 whatever the umask.
bool createPrivateFile(const std::filesystem::path& file);

// Makes the creations and renames inside the folder survive a power cut.
void syncDirectory(const std::filesystem::path& dir);

// Renames without ever replacing what already has the new name.
bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// Moves the file and its sidecars to "<name>.broken-<local time>" beside it ("-2", "-3" … when that
// name is taken). Nothing is ever deleted. The new name of the file, or nothing when it could not
// be moved.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file);

// Copies the file and its journals (not the shared-memory index, which SQLite rebuilds) to `copy`.
bool copyWithJournals(const std::filesystem::path& file, const std::filesystem::path& copy);

// Removes a scratch file of the store's own and its sidecars; never used on the child's progress.
void removeScratch(const std::filesystem::path& file);

}  // namespace platform
