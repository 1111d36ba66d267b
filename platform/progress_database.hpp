#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/store_map.hpp"
#include "platform/sqlite_handles.hpp"
#include "platform/store_files.hpp"

namespace platform {

struct StoreFileOpening;

// What salvaging a damaged file found: how many rows, and whether that is every row that can be
// read (false when the disk failed on the way, so that a later try may find more).
struct Salvage {
  std::size_t recovered = 0;
  bool complete = false;
};

// The progress store's SQLite file: one table of (key, kind, value) rows, a schema version in
// PRAGMA user_version, write-ahead logging with a full sync at every commit. Floats are kept as
// their 32-bit pattern, because SQLite turns a NaN into NULL; strings keep their exact bytes.
class ProgressDatabase {
public:
  enum class Health {
    Usable,   // checked, loaded and ready for writes
    Damaged,  // not a database, corrupt, empty, or fails its check: set it aside
    Refused,  // this run must not write it and must leave it exactly as it is: it cannot be
              // opened, read or locked just now, belongs to another program or a newer game, or
              // cannot be made durable
  };

  // Opens and checks an existing store file and loads every row it can into `values`.
  [[nodiscard]] static StoreFileOpening open(const std::filesystem::path& file, engine::StoreMap& values);

  // Loads what an existing store file holds without writing to it: another copy of the game
  // owns it. Whatever cannot be read is left out.
  static void peek(const std::filesystem::path& file, engine::StoreMap& values);

  // Reads into `values` every row that can still be read from a damaged store file, working on a
  // scratch copy so that the damaged file stays exactly as it was.
  static Salvage salvage(const std::filesystem::path& damaged, engine::StoreMap& values);

  // Puts a new store file holding `rows` where `file` is. The new file is built and synced under
  // replacementName(file) first; only then is the old file (if any) with its sidecars set aside
  // and the new one renamed into its place (see installReplacement).
  [[nodiscard]] static Replacement replace(const std::filesystem::path& file, const engine::StoreMap& rows);

  // "<file>.new": where a new store file is built before it takes the file's place.
  [[nodiscard]] static std::filesystem::path replacementName(const std::filesystem::path& file);

  // True when the file is a whole store of ours, built to the end and closed: what a start that
  // was cut short between setting a damaged file aside and renaming its replacement leaves.
  [[nodiscard]] static bool isFinishedReplacement(const std::filesystem::path& file);

  // Writes the batch as one transaction; SQLITE_OK, or the result code of the step that failed
  // after everything was rolled back.
  [[nodiscard]] int commit(const engine::StoreMap& batch);

private:
  ProgressDatabase(sqlite::Database db, sqlite::Statement begin, sqlite::Statement upsert, sqlite::Statement commit,
                   sqlite::Statement rollback);
  [[nodiscard]] static std::optional<ProgressDatabase> prepareWrites(sqlite::Database db);
  [[nodiscard]] int upsertAll(const engine::StoreMap& batch);
  void rollBackIfOpen();

  // The connection is declared first so that the statements are finalized before it closes.
  sqlite::Database db_;
  sqlite::Statement begin_;
  sqlite::Statement upsert_;
  sqlite::Statement commit_;
  sqlite::Statement rollback_;
};

struct StoreFileOpening {
  ProgressDatabase::Health health;
  std::optional<ProgressDatabase> database;  // only when usable
  std::string refusal;                       // why, when refused; never holds the path
  std::size_t unreadable = 0;                // rows that hold no value of ours and were left out
};

}  // namespace platform
