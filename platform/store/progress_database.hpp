#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/store_map.hpp"
#include "platform/store/change_log.hpp"
#include "platform/store/pending_rows.hpp"
#include "platform/store/sqlite_handles.hpp"
#include "platform/store/store_files.hpp"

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
//
// Beside the file lies its log of changes (change_log.hpp): each commit writes the frame's
// changes there as one record, synced, however many keys the frame changed; the records after the
// last fold go over the rows when the file is read. Once the log is full, a commit folds every key
// changed since the last fold into the rows instead, in one transaction that also notes the last
// record folded; so do closing and opening the file, so that a file at rest is plain rows.
class ProgressDatabase {
public:
  enum class Health {
    Usable,   // checked, loaded and ready for writes
    Damaged,  // not a database, corrupt, empty, or fails its check: set it aside
    Refused,  // this run must not write it and must leave it exactly as it is: it cannot be
              // opened, read or locked just now, belongs to another program or a newer game, or
              // cannot be made durable
  };

  // Opens and checks an existing store file and loads every row it can into `values`. Its log of
  // changes is made `logBlocks` long (change_log.hpp): the game on the desktop asks for
  // ChangeLog::kBlocks; the browser keeps the short log, as its page copies every file of the
  // store at every commit.
  [[nodiscard]] static StoreFileOpening open(const std::filesystem::path& file, engine::StoreMap& values,
                                             std::size_t logBlocks = ChangeLog::kShortBlocks);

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

  // Writes the batch's pending rows as one transaction; SQLITE_OK, or the result code of the step
  // that failed after everything was rolled back (the batch is then written again later, with
  // whatever came after it).
  [[nodiscard]] int commit(const PendingRows& batch);

  // Folds the recent changes into the rows, as the file closes; SQLITE_OK, or the result code of
  // the step that failed, when the log keeps them for the next opening to fold.
  [[nodiscard]] int foldRecentChanges();

private:
  // Rows known by their number go to the file this many to a statement: SQLite spends far less on
  // one statement of many rows than on as many statements of one row each.
  static constexpr std::array<std::size_t, 4> kRowsPerStatement{64, 16, 4, 1};
  // SQLite numbers new rows from 1; a row another program numbered 0 simply always goes by key.
  static constexpr sqlite3_int64 kUnknownRow = 0;
  struct Statements {
    sqlite::Statement begin;
    sqlite::Statement commit;
    sqlite::Statement rollback;
    sqlite::Statement upsert;                                               // one row by key
    std::array<sqlite::Statement, kRowsPerStatement.size()> upsertByRow;  // kRowsPerStatement[i] rows by number
    sqlite::Statement setFolded;
  };

  ProgressDatabase(sqlite::Database db, Statements statements);
  [[nodiscard]] static std::optional<ProgressDatabase> prepareWrites(sqlite::Database db,
                                                                     const std::filesystem::path& file,
                                                                     std::size_t logBlocks);
  [[nodiscard]] int fold();
  [[nodiscard]] int foldOnce();
  [[nodiscard]] int foldIntoNewLog();
  [[nodiscard]] int writeRows(const PendingRows& batch);
  [[nodiscard]] int writeByRow(std::size_t statement, const PendingRows& batch,
                               std::span<const std::uint32_t> slots);
  [[nodiscard]] int writeByKey(const PendingRows& batch, std::uint32_t slot);
  [[nodiscard]] sqlite3_int64 rowOf(std::uint32_t slot) const noexcept;
  void learnRow(std::uint32_t slot, sqlite3_int64 rowid);
  void rollBackIfOpen();

  // The connection is declared first so that the statements are finalized before it closes.
  sqlite::Database db_;
  Statements statements_;
  // The row number of each slot's key (kUnknownRow until a commit has written it by key; one learnt
  // in a commit that failed may be stale, which writeByRow notices), and the commit's slots sorted
  // by whether theirs is known, kept to be reused.
  std::vector<sqlite3_int64> rowids_;
  std::vector<std::uint32_t> byRow_;
  std::vector<std::uint32_t> byKey_;
  // The newest value of every key changed since the last fold, kept to be reused.
  PendingRows recent_;
  std::optional<ChangeLog> log_;  // none when it cannot be used: then every commit folds
  std::filesystem::path file_;    // where the log is made again when it is lost
  std::size_t logBlocks_ = ChangeLog::kShortBlocks;  // the log's length asked for
  std::uint64_t tag_ = 0;
};

struct StoreFileOpening {
  ProgressDatabase::Health health = ProgressDatabase::Health::Refused;
  std::optional<ProgressDatabase> database;  // only when usable
  std::string refusal;                       // why, when refused; never holds the path
  std::size_t unreadable = 0;                // rows that hold no value of ours and were left out
};

}  // namespace platform
