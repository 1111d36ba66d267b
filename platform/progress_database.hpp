#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

#include "engine/store_map.hpp"
#include "platform/sqlite_handles.hpp"

namespace platform {

struct StoreFileOpening;

// The progress store's SQLite file: one table of (key, kind, value) rows, a schema version in
// PRAGMA user_version, write-ahead logging with a full sync at every commit. Floats are kept as
// their 32-bit pattern, because SQLite turns a NaN into NULL; strings keep their exact bytes.
class ProgressDatabase {
public:
  enum class Health {
    Usable,   // checked, loaded and ready for writes
    Damaged,  // not a database, fails its check, or not our table: set it aside
    Refused,  // sound, but this run must not write it (read-only, a newer game's file, no durable mode)
  };

  // Opens and checks an existing store file and loads every row it holds into `values`.
  [[nodiscard]] static StoreFileOpening open(const std::filesystem::path& file, engine::StoreMap& values);

  // Creates an empty store file. It is built under a scratch name beside the file and renamed
  // into place, so that a crash never leaves a half-made file where the store is looked for.
  [[nodiscard]] static bool create(const std::filesystem::path& file);

  // Reads into `values` every row that can still be read from a damaged store file, working on a
  // scratch copy so that the damaged file stays exactly as it was. Returns how many rows it read.
  static std::size_t salvage(const std::filesystem::path& damaged, engine::StoreMap& values);

  // Writes the batch as one transaction; SQLITE_OK, or the result code of the step that failed
  // after everything was rolled back.
  [[nodiscard]] int commit(const engine::StoreMap& batch);

private:
  ProgressDatabase(sqlite::Database db, sqlite::Statement begin, sqlite::Statement upsert, sqlite::Statement commit,
                   sqlite::Statement rollback);
  [[nodiscard]] static std::optional<ProgressDatabase> prepareWrites(sqlite::Database db);
  [[nodiscard]] int bindRow(std::string_view key, const engine::StoreValue& value);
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
};

}  // namespace platform
