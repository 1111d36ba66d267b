#include "platform/progress_database.hpp"

#include <fmt/format.h>

#include <bit>
#include <charconv>
#include <fstream>
#include <limits>
#include <utility>
#include <vector>

#include "platform/recent_changes.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Raise the version when the tables change; a file with a higher one comes from a newer game and
// is left alone. Version 1 had the table of rows alone; version 2 added the record of recent
// changes beside it, and a version-1 file is given one when it opens.
constexpr std::int64_t kSchemaVersion = 2;
constexpr std::int64_t kFirstVersion = 1;
constexpr std::int64_t kFirstVersionWithRecord = 2;

// SQLite's smallest and largest pages: every database that holds anything is at least this long.
constexpr std::uintmax_t kSmallestPage = 512;
constexpr std::uintmax_t kLargestPage = 65536;
// Where the file's header keeps its page size: two bytes, big-endian, 1 standing for 65,536.
constexpr std::streamoff kPageSizeAt = 16;

// How long a step waits for another connection to the file before giving up.
constexpr int kBusyTimeoutMs = 1000;

// The kind column: which of the three types the value column holds.
enum class Kind : std::int64_t { String = 0, Int = 1, Float = 2 };

// Rows keep the number (rowid) they got when their key was first written, and the game never
// deletes one, so the numbers run 1, 2, 3 … in the order the file grew: salvage walks along them
// and gives up after this many numbers in a row that could not be read.
constexpr int kMaxMissedRows = 10000;

constexpr const char* kSelectRows = "SELECT key, kind, value FROM progress";
constexpr const char* kSelectRow = "SELECT key, kind, value FROM progress WHERE rowid = ?1";

// The record of recent changes (recent_changes.hpp): at most one row, none once it has been
// folded into the rows. Its number is fixed, so that writing it always lands on that one row.
constexpr const char* kCreateRecordTable =
    "CREATE TABLE recent_changes(id INTEGER PRIMARY KEY CHECK (id = 1), entries BLOB NOT NULL);";
constexpr const char* kSelectRecord = "SELECT entries FROM recent_changes WHERE id = 1";
constexpr const char* kWriteRecord = "REPLACE INTO recent_changes(id, entries) VALUES(1, ?1)";
constexpr const char* kClearRecord = "DELETE FROM recent_changes";

// Writes a row bound as key, kind, value, new or in its key's place.
constexpr const char* kUpsert =
    "INSERT INTO progress(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
// The same, telling the row's number.
constexpr const char* kUpsertReturningRow =
    "INSERT INTO progress(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value RETURNING rowid";

// Writes `rows` rows, each bound as row number, key, kind, value. A row found under its number is
// written over in place, which spares the search by key; one whose number holds another key is
// left alone (so fewer rows change than were given); one whose number is free goes into its key's
// row, or becomes a new row under that number.
std::string upsertByRowSql(std::size_t rows) {
  std::string sql = "INSERT INTO progress(rowid, key, kind, value) VALUES ";
  for (std::size_t row = 0; row < rows; ++row) sql += row == 0 ? "(?, ?, ?, ?)" : ", (?, ?, ?, ?)";
  return sql + " ON CONFLICT DO UPDATE SET kind = excluded.kind, value = excluded.value WHERE key = excluded.key";
}

// Run inside a transaction of the caller's, so that the tables and the version land together.
std::string createSchema() {
  return fmt::format(
      "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL);{}"
      "PRAGMA user_version = {};",
      kCreateRecordTable, kSchemaVersion);
}

// A version-1 file keeps its rows and gains the record, in one transaction.
std::string upgradeFromFirstVersion() {
  return fmt::format("BEGIN IMMEDIATE;{}PRAGMA user_version = {};COMMIT;", kCreateRecordTable, kSchemaVersion);
}

constexpr const char* kForeignFile = "its file belongs to another program";
constexpr const char* kCannotOpen = "its file cannot be opened";
constexpr const char* kNotDurable = "its file cannot be written safely";

bool isBusy(int result) {
  const int primary = result & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::optional<engine::StoreValue> decodeValue(sqlite3_stmt* row) {
  if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return std::nullopt;
  const auto kind = static_cast<Kind>(sqlite3_column_int64(row, 1));
  const int type = sqlite3_column_type(row, 2);
  switch (kind) {
    case Kind::String:
      if (type != SQLITE_TEXT) return std::nullopt;
      return engine::StoreValue(std::in_place_type<std::string>, sqlite::columnBytes(row, 2));
    case Kind::Int: {
      const std::int64_t number = sqlite3_column_int64(row, 2);
      if (type != SQLITE_INTEGER || number < std::numeric_limits<std::int32_t>::min() ||
          number > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
      }
      return engine::StoreValue(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(number));
    }
    case Kind::Float: {
      const std::int64_t bits = sqlite3_column_int64(row, 2);
      if (type != SQLITE_INTEGER || bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
      return engine::StoreValue(std::in_place_type<float>, std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
    }
  }
  return std::nullopt;
}

struct RowsRead {
  int result;  // SQLITE_DONE when the whole table was read
  std::size_t unreadable;
};

// Takes the row the statement stands on; false when it holds no value of ours.
bool takeRow(sqlite3_stmt* row, engine::StoreMap& values) {
  std::optional<engine::StoreValue> value = decodeValue(row);
  if (sqlite3_column_type(row, 0) != SQLITE_TEXT || !value) return false;
  values.set(sqlite::columnBytes(row, 0), std::move(*value));
  return true;
}

RowsRead readRows(sqlite3* db, engine::StoreMap& values) {
  const sqlite::Statement select = sqlite::prepare(db, kSelectRows);
  if (!select) return {sqlite3_errcode(db), 0};
  std::size_t unreadable = 0;
  int result = SQLITE_ROW;
  while ((result = sqlite3_step(select.get())) == SQLITE_ROW) unreadable += takeRow(select.get(), values) ? 0 : 1;
  return {result, unreadable};
}

// The entries of the record of recent changes the statement stands on; nothing when it is
// damaged (it must be a blob, whole, of our format).
std::optional<engine::StoreMap> takeRecord(sqlite3_stmt* row) {
  if (sqlite3_column_type(row, 0) != SQLITE_BLOB) return std::nullopt;
  return recent_changes::decode(sqlite::columnBytes(row, 0));
}

// What a store file holds: its rows, and the record of recent changes that goes over them.
struct Contents {
  int result = SQLITE_DONE;  // SQLITE_DONE when everything could be asked for
  std::size_t unreadable = 0;
  bool hasRecord = false;    // a record is there, to be folded into the rows
  engine::StoreMap recent;   // its entries; none when it is damaged, which counts as one unreadable entry
};

void readRecord(sqlite3* db, Contents& contents) {
  const sqlite::Statement select = sqlite::prepare(db, kSelectRecord);
  if (!select) {
    contents.result = sqlite3_extended_errcode(db);
    return;
  }
  const int result = sqlite3_step(select.get());
  if (result != SQLITE_ROW) {
    contents.result = result;
    return;
  }
  contents.hasRecord = true;
  if (std::optional<engine::StoreMap> entries = takeRecord(select.get())) {
    contents.recent = std::move(*entries);
  } else {
    ++contents.unreadable;
  }
}

// Loads the rows with the recent changes over them into `values`. One read transaction for both,
// so that a fold another connection commits meanwhile is seen whole or not at all.
Contents readContents(sqlite3* db, std::int64_t version, engine::StoreMap& values) {
  Contents contents;
  if (const int begun = sqlite::execute(db, "BEGIN"); begun != SQLITE_OK) {
    contents.result = begun;
    return contents;
  }
  const RowsRead rows = readRows(db, values);
  contents.result = rows.result;
  contents.unreadable = rows.unreadable;
  if (rows.result == SQLITE_DONE && version >= kFirstVersionWithRecord) readRecord(db, contents);
  if (sqlite3_get_autocommit(db) == 0) sqlite::execute(db, "ROLLBACK");
  for (const auto& [key, value] : contents.recent) values.set(key, value);
  return contents;
}

// Results that say the disk (or memory, or another program) failed this time, not that the file
// holds nothing more: a later try may read more.
bool isPassingTrouble(int result) {
  switch (result & 0xff) {
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
    case SQLITE_PROTOCOL:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

// The recent changes go over the rows salvaged, when their record can be read and is whole; a
// damaged record is left out, as a damaged row is. False when the disk failed on the way.
bool salvageRecord(sqlite3* db, engine::StoreMap& found) {
  const sqlite::Statement select = sqlite::prepare(db, kSelectRecord);
  // A file of the first version, or one whose schema lost the table, has no record to give.
  if (!select) return !isPassingTrouble(sqlite3_extended_errcode(db));
  const int result = sqlite3_step(select.get());
  if (result != SQLITE_ROW) return !isPassingTrouble(result);
  if (std::optional<engine::StoreMap> entries = takeRecord(select.get())) found.mergeNewer(std::move(*entries));
  return true;
}

// Asks for every row number in turn: a damaged page costs the rows on it, not every row after it.
// False when the disk failed on the way: then rows that could be read may be missing.
bool salvageRows(sqlite3* db, engine::StoreMap& found) {
  // Lets SQLite read a file that is shorter than its header says, as a cut-off file is.
  sqlite3_db_config(db, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
  const sqlite::Statement select = sqlite::prepare(db, kSelectRow);
  // A file without our table, or without a readable schema, has no rows to give.
  if (!select) return !isPassingTrouble(sqlite3_extended_errcode(db));
  // One read transaction for all of them, rather than one per row number.
  if (const int begun = sqlite::execute(db, "BEGIN"); begun != SQLITE_OK) return !isPassingTrouble(begun);
  int missed = 0;
  bool complete = true;
  for (sqlite3_int64 rowid = 1; complete && missed < kMaxMissedRows; ++rowid) {
    sqlite3_bind_int64(select.get(), 1, rowid);
    const int result = sqlite3_step(select.get());
    const bool taken = result == SQLITE_ROW && takeRow(select.get(), found);
    sqlite3_reset(select.get());
    complete = !isPassingTrouble(result);
    missed = taken ? 0 : missed + 1;
  }
  if (complete) complete = salvageRecord(db, found);
  if (sqlite3_get_autocommit(db) == 0) sqlite::execute(db, "ROLLBACK");
  return complete;
}

// One run of the quick check: SQLITE_OK when it passed, SQLITE_CORRUPT when it reported
// problems (each one a row of text, kept in `problems`), else the error that stopped it.
int runQuickCheck(sqlite3* db, std::vector<std::string>& problems) {
  problems.clear();
  const sqlite::Statement check = sqlite::prepare(db, "PRAGMA quick_check");
  if (!check) return sqlite3_extended_errcode(db);
  int result = SQLITE_ROW;
  while ((result = sqlite3_step(check.get())) == SQLITE_ROW) {
    const std::string_view text = sqlite::columnBytes(check.get(), 0);
    if (text != "ok") problems.emplace_back(text);
  }
  if (result != SQLITE_DONE) return result;
  return problems.empty() ? SQLITE_OK : SQLITE_CORRUPT;
}

// The check reports a page it could not read as a problem of the file, with the error in its
// text ("unable to get the page. error code=266"): an error that is not damage, such as a read
// that failed, says nothing about the file.
std::optional<int> readFailureIn(const std::vector<std::string>& problems) {
  constexpr std::string_view kErrorCode = "error code=";
  for (const std::string& problem : problems) {
    const std::size_t at = problem.find(kErrorCode);
    if (at == std::string::npos) continue;
    int code = 0;
    const char* digits = problem.data() + at + kErrorCode.size();
    const auto [end, error] = std::from_chars(digits, problem.data() + problem.size(), code);
    if (error == std::errc{} && end != digits && !sqlite::isDamage(code)) return code;
  }
  return std::nullopt;
}

// SQLITE_OK when the check passed, SQLITE_CORRUPT when it found damage, else the error that kept
// it from running to the end. A check that meets trouble looks a second time: a disk that failed
// for a moment must not have a whole file taken for damaged.
int quickCheck(sqlite3* db) {
  std::vector<std::string> problems;
  if (const int first = runQuickCheck(db, problems); first != SQLITE_CORRUPT) return first;
  const int second = runQuickCheck(db, problems);
  if (second != SQLITE_CORRUPT) return second;
  return readFailureIn(problems).value_or(SQLITE_CORRUPT);
}

// Write-ahead logging with a full sync at every commit: a commit that returned survives a power
// cut. SQLite quietly keeps its old mode when it cannot switch, so both are read back.
bool makeDurable(sqlite3* db) {
  const std::optional<std::string> mode = sqlite::queryText(db, "PRAGMA journal_mode = WAL");
  if (mode != "wal" || sqlite::execute(db, "PRAGMA synchronous = FULL") != SQLITE_OK) return false;
  const std::optional<std::int64_t> sync = sqlite::queryInteger(db, "PRAGMA synchronous");
  constexpr std::int64_t kFull = 2;
  constexpr std::int64_t kExtra = 3;
  return sync == kFull || sync == kExtra;
}

// Binds one row to the three parameters from `first` on: key, kind, value.
int bindRow(sqlite3_stmt* upsert, int first, std::string_view key, const engine::StoreValue& value) {
  int result = sqlite::bindText(upsert, first, key);
  if (result != SQLITE_OK) return result;
  if (const auto* text = std::get_if<std::string>(&value)) {
    result = sqlite3_bind_int64(upsert, first + 1, static_cast<std::int64_t>(Kind::String));
    return result == SQLITE_OK ? sqlite::bindText(upsert, first + 2, *text) : result;
  }
  if (const auto* number = std::get_if<std::int32_t>(&value)) {
    result = sqlite3_bind_int64(upsert, first + 1, static_cast<std::int64_t>(Kind::Int));
    return result == SQLITE_OK ? sqlite3_bind_int64(upsert, first + 2, *number) : result;
  }
  result = sqlite3_bind_int64(upsert, first + 1, static_cast<std::int64_t>(Kind::Float));
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(std::get<float>(value));
  return result == SQLITE_OK ? sqlite3_bind_int64(upsert, first + 2, bits) : result;
}

int insertRows(sqlite3* db, const engine::StoreMap& rows) {
  const sqlite::Statement insert = sqlite::prepare(db, kUpsert);
  if (!insert) return sqlite3_extended_errcode(db);
  for (const auto& [key, value] : rows) {
    int result = bindRow(insert.get(), 1, key, value);
    if (result == SQLITE_OK) result = sqlite::runOnce(insert.get());
    if (result != SQLITE_OK) return result;
  }
  return SQLITE_OK;
}

// Writes the recent changes a file opened with into its rows and removes their record, in one
// transaction: a file at rest holds plain rows, which a parent's tool can read and edit.
int foldRecordOnOpen(sqlite3* db, const engine::StoreMap& recent) {
  if (const int begun = sqlite::execute(db, "BEGIN IMMEDIATE"); begun != SQLITE_OK) return begun;
  int result = insertRows(db, recent);
  if (result == SQLITE_OK) result = sqlite::execute(db, kClearRecord);
  if (result == SQLITE_OK) result = sqlite::execute(db, "COMMIT");
  if (result != SQLITE_OK && sqlite3_get_autocommit(db) == 0) sqlite::execute(db, "ROLLBACK");
  return result;
}

// The page size the database's header gives, or nothing when it gives none SQLite would use.
std::optional<std::uintmax_t> pageSizeOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char bytes[2] = {};
  if (!in.seekg(kPageSizeAt) || !in.read(reinterpret_cast<char*>(bytes), sizeof bytes)) return std::nullopt;
  const std::uintmax_t size = (std::uintmax_t{bytes[0]} << 8) | bytes[1];
  if (size == 1) return kLargestPage;
  if (size < kSmallestPage || !std::has_single_bit(size)) return std::nullopt;
  return size;
}

// SQLite reads a file cut off inside a page as if the rest of that page were zeros, and would
// take those zeros for the bytes of rows: the scratch copy loses its last part page, so that the
// rows on it count as lost instead of coming back garbled.
void dropPartPage(const fs::path& copy) {
  const std::optional<std::uintmax_t> page = pageSizeOf(copy);
  std::error_code error;
  const std::uintmax_t size = fs::file_size(copy, error);
  if (page && !error && size % *page != 0) fs::resize_file(copy, size - size % *page, error);
}

bool isRegularFile(const fs::path& file) {
  std::error_code error;
  return fs::is_regular_file(fs::status(file, error));
}

// A complete store file under a scratch name: table, version and rows in one transaction, synced.
bool buildStore(const fs::path& scratch, const engine::StoreMap& rows) {
  removeScratch(scratch);
  if (!createPrivateFile(scratch)) return false;
  bool built = false;
  {
    const sqlite::Database db = sqlite::open(scratch, SQLITE_OPEN_READWRITE);
    built = db && sqlite::execute(db.get(), "PRAGMA synchronous = FULL") == SQLITE_OK &&
            sqlite::execute(db.get(), "BEGIN IMMEDIATE") == SQLITE_OK &&
            sqlite::execute(db.get(), createSchema().c_str()) == SQLITE_OK && insertRows(db.get(), rows) == SQLITE_OK &&
            sqlite::execute(db.get(), "COMMIT") == SQLITE_OK;
  }  // closed here: everything is in the file and its rollback journal is gone
  if (built && syncFile(scratch)) return true;
  removeScratch(scratch);
  return false;
}

struct Verdict {
  ProgressDatabase::Health health;
  std::string refusal;
};

Verdict usable() { return {ProgressDatabase::Health::Usable, {}}; }
Verdict damaged() { return {ProgressDatabase::Health::Damaged, {}}; }
Verdict refused(std::string why) { return {ProgressDatabase::Health::Refused, std::move(why)}; }

// Only a file that is itself broken counts as damaged. One that cannot be reached, read or locked
// just now may well be whole, so it is left exactly as it is.
Verdict failedWith(int result) {
  if (sqlite::isDamage(result)) return damaged();
  if (isBusy(result)) return refused("its file is locked by another program");
  return refused(fmt::format("its file cannot be read ({})", sqlite3_errstr(result)));
}

// A version-0 file is an empty database that can become our store, unless it holds anything.
Verdict checkEmptyDatabase(sqlite3* db) {
  const std::optional<std::int64_t> objects = sqlite::queryInteger(db, "SELECT count(*) FROM sqlite_master");
  if (!objects) return failedWith(sqlite3_extended_errcode(db));
  return *objects == 0 ? usable() : refused(kForeignFile);
}

// Makes the file a store of this version: the tables of a new one, the record of a version-1 one,
// and the recent changes it opened with folded into its rows.
Verdict bringUpToDate(sqlite3* db, std::int64_t version, const Contents& contents) {
  int result = SQLITE_OK;
  if (version < kFirstVersion) {
    result = sqlite::execute(db, ("BEGIN IMMEDIATE;" + createSchema() + "COMMIT;").c_str());
  } else if (version < kFirstVersionWithRecord) {
    result = sqlite::execute(db, upgradeFromFirstVersion().c_str());
  } else if (contents.hasRecord) {
    result = foldRecordOnOpen(db, contents.recent);
  }
  return result == SQLITE_OK ? usable() : failedWith(result);
}

Verdict checkAndLoad(sqlite3* db, engine::StoreMap& values, std::size_t& unreadable) {
  if (const int check = quickCheck(db); check != SQLITE_OK) return failedWith(check);
  const std::optional<std::int64_t> version = sqlite::queryInteger(db, "PRAGMA user_version");
  if (!version) return failedWith(sqlite3_extended_errcode(db));
  if (*version < 0) return refused(kForeignFile);
  if (*version > kSchemaVersion) {
    unreadable = readContents(db, *version, values).unreadable;
    return refused("its file comes from a newer version of the game");
  }
  Contents contents;
  if (*version >= kFirstVersion) {
    contents = readContents(db, *version, values);
    unreadable = contents.unreadable;
    // A table that cannot even be asked for our columns is another program's.
    if ((contents.result & 0xff) == SQLITE_ERROR) return refused(kForeignFile);
    if (contents.result != SQLITE_DONE) return failedWith(contents.result);
  } else if (Verdict empty = checkEmptyDatabase(db); empty.health != ProgressDatabase::Health::Usable) {
    return empty;
  }
  if (sqlite3_db_readonly(db, "main") != 0 || !makeDurable(db)) return refused(kNotDurable);
  return bringUpToDate(db, *version, contents);
}

}  // namespace

ProgressDatabase::ProgressDatabase(sqlite::Database db, Statements statements)
    : db_(std::move(db)), statements_(std::move(statements)) {}

StoreFileOpening ProgressDatabase::open(const fs::path& file, engine::StoreMap& values) {
  // A folder, a pipe or a dangling link under the file's name is left alone: it is no store.
  StoreFileOpening opening{Health::Refused, std::nullopt, kCannotOpen};
  if (!isRegularFile(file)) return opening;
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  if (error) return opening;
  // A file shorter than the smallest database page is no store, yet SQLite would take it for a
  // new, empty database: it would write over it and throw away the write-ahead log beside it,
  // which may be all that is left of the progress.
  if (size < kSmallestPage) return {Health::Damaged, std::nullopt, {}};

  int result = SQLITE_OK;
  // One thread at a time uses the connection (this one, then the store's writer), so SQLite need
  // not lock it around every call.
  sqlite::Database db = sqlite::open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, result);
  if (!db) {
    Verdict verdict = failedWith(result);
    return {verdict.health, std::nullopt, std::move(verdict.refusal)};
  }
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  // Until the file has passed its check, closing it must not fold the log into it.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  Verdict verdict = checkAndLoad(db.get(), values, opening.unreadable);
  opening.health = verdict.health;
  opening.refusal = std::move(verdict.refusal);
  if (opening.health != Health::Usable) return opening;
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  opening.database = prepareWrites(std::move(db));
  if (!opening.database) {
    opening.health = Health::Refused;
    opening.refusal = kNotDurable;
  }
  return opening;
}

void ProgressDatabase::peek(const fs::path& file, engine::StoreMap& values) {
  // Never a folder or a pipe, which would block the read-only open.
  if (!isRegularFile(file)) return;
  const sqlite::Database db = sqlite::open(file, SQLITE_OPEN_READONLY);
  if (!db) return;
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  const std::optional<std::int64_t> version = sqlite::queryInteger(db.get(), "PRAGMA user_version");
  if (version && *version >= kFirstVersion) readContents(db.get(), *version, values);
}

Replacement ProgressDatabase::replace(const fs::path& file, const engine::StoreMap& rows) {
  const fs::path scratch = replacementName(file);
  if (!buildStore(scratch, rows)) return Replacement::Failed;
  const Replacement result = installReplacement(scratch, file);
  // A stranded replacement holds what was salvaged: it stays for the next start to put in place.
  if (result == Replacement::Failed) removeScratch(scratch);
  return result;
}

fs::path ProgressDatabase::replacementName(const fs::path& file) { return appendToName(file, ".new"); }

bool ProgressDatabase::isFinishedReplacement(const fs::path& file) {
  // A build still under way, or cut short, has its rollback journal beside it.
  if (!isRegularFile(file) || hasSidecars(file)) return false;
  const sqlite::Database db = sqlite::open(file, SQLITE_OPEN_READONLY);
  if (!db || quickCheck(db.get()) != SQLITE_OK) return false;
  // One an older game built is taken up too, and brought up to date as it opens.
  const std::optional<std::int64_t> version = sqlite::queryInteger(db.get(), "PRAGMA user_version");
  return version && *version >= kFirstVersion && *version <= kSchemaVersion;
}

Salvage ProgressDatabase::salvage(const fs::path& damaged, engine::StoreMap& values) {
  const fs::path scratch = appendToName(damaged, ".salvage");
  engine::StoreMap found;
  bool complete = false;
  if (copyWithJournals(damaged, scratch)) {
    dropPartPage(scratch);
    int opened = SQLITE_OK;
    const sqlite::Database db = sqlite::open(scratch, SQLITE_OPEN_READWRITE, opened);
    complete = db ? salvageRows(db.get(), found) : !isPassingTrouble(opened);
  }
  removeScratch(scratch);
  const Salvage salvaged{found.size(), complete};
  values.mergeNewer(std::move(found));
  return salvaged;
}

std::optional<ProgressDatabase> ProgressDatabase::prepareWrites(sqlite::Database db) {
  Statements statements;
  statements.begin = sqlite::prepare(db.get(), "BEGIN IMMEDIATE");
  statements.commit = sqlite::prepare(db.get(), "COMMIT");
  statements.rollback = sqlite::prepare(db.get(), "ROLLBACK");
  statements.upsert = sqlite::prepare(db.get(), kUpsertReturningRow);
  statements.writeRecord = sqlite::prepare(db.get(), kWriteRecord);
  statements.clearRecord = sqlite::prepare(db.get(), kClearRecord);
  bool prepared = statements.begin && statements.commit && statements.rollback && statements.upsert &&
                  statements.writeRecord && statements.clearRecord;
  for (std::size_t i = 0; i < kRowsPerStatement.size(); ++i) {
    statements.upsertByRow[i] = sqlite::prepare(db.get(), upsertByRowSql(kRowsPerStatement[i]));
    prepared = prepared && statements.upsertByRow[i];
  }
  if (!prepared) return std::nullopt;
  return ProgressDatabase(std::move(db), std::move(statements));
}

// The batch joins the recent changes, and the record of them all is written, or folded into the
// rows when it has grown too long. A commit that fails leaves its batch among the recent changes:
// the retry writes every key of it again, with a value at least as new.
int ProgressDatabase::commit(const PendingRows& batch) {
  for (const std::uint32_t slot : batch.pending()) {
    const PendingRows::Row& row = batch.row(slot);
    recent_.put(slot, row.key, row.value);
  }
  recent_changes::encode(recent_, record_);
  return inTransaction(record_.size() > kFoldAbove);
}

int ProgressDatabase::foldRecentChanges() { return recent_.empty() ? SQLITE_OK : inTransaction(true); }

int ProgressDatabase::inTransaction(bool folding) {
  if (const int begun = sqlite::runOnce(statements_.begin.get()); begun != SQLITE_OK) return begun;
  int result = SQLITE_OK;
  try {
    result = folding ? fold() : writeRecord();
  } catch (...) {
    rollBackIfOpen();  // no transaction stays open, holding the file, after the writer has stopped
    throw;
  }
  if (result == SQLITE_OK) result = sqlite::runOnce(statements_.commit.get());
  if (result != SQLITE_OK) {
    rollBackIfOpen();
  } else if (folding) {
    recent_.clear();
  }
  return result;
}

int ProgressDatabase::writeRecord() {
  sqlite3_stmt* write = statements_.writeRecord.get();
  const int bound = sqlite3_bind_blob64(write, 1, record_.data(), record_.size(), SQLITE_STATIC);
  return bound == SQLITE_OK ? sqlite::runOnce(write) : bound;
}

int ProgressDatabase::fold() {
  const int written = writeRows(recent_);
  return written == SQLITE_OK ? sqlite::runOnce(statements_.clearRecord.get()) : written;
}

// Rows whose number is known go by number, many to a statement (37 rows go as 16 + 16 + 4 + 1),
// the others by key, one at a time, learning their number for the next time.
int ProgressDatabase::writeRows(const PendingRows& batch) {
  byRow_.clear();
  byKey_.clear();
  for (const std::uint32_t slot : batch.pending()) (rowOf(slot) != kUnknownRow ? byRow_ : byKey_).push_back(slot);
  std::span<const std::uint32_t> slots = byRow_;
  for (std::size_t i = 0; i < kRowsPerStatement.size(); ++i) {
    const std::size_t rows = kRowsPerStatement[i];
    for (; slots.size() >= rows; slots = slots.subspan(rows)) {
      if (const int result = writeByRow(i, batch, slots.first(rows)); result != SQLITE_OK) return result;
    }
  }
  for (const std::uint32_t slot : byKey_) {
    if (const int result = writeByKey(batch, slot); result != SQLITE_OK) return result;
  }
  return SQLITE_OK;
}

int ProgressDatabase::writeByRow(std::size_t statement, const PendingRows& batch,
                                 std::span<const std::uint32_t> slots) {
  sqlite3_stmt* upsert = statements_.upsertByRow[statement].get();
  int first = 1;
  for (const std::uint32_t slot : slots) {
    int result = sqlite3_bind_int64(upsert, first, rowOf(slot));
    const PendingRows::Row& row = batch.row(slot);
    if (result == SQLITE_OK) result = bindRow(upsert, first + 1, row.key, row.value);
    if (result != SQLITE_OK) return result;
    first += 4;
  }
  if (const int result = sqlite::runOnce(upsert); result != SQLITE_OK) return result;
  if (sqlite3_changes64(db_.get()) == static_cast<sqlite3_int64>(slots.size())) return SQLITE_OK;
  // A number now holds another key (another program changed the file): these rows go by key, and
  // writing again the ones that did land changes nothing.
  for (const std::uint32_t slot : slots) {
    rowids_[slot] = kUnknownRow;
    byKey_.push_back(slot);
  }
  return SQLITE_OK;
}

int ProgressDatabase::writeByKey(const PendingRows& batch, std::uint32_t slot) {
  sqlite3_stmt* upsert = statements_.upsert.get();
  const PendingRows::Row& row = batch.row(slot);
  if (const int bound = bindRow(upsert, 1, row.key, row.value); bound != SQLITE_OK) return bound;
  int result = sqlite3_step(upsert);
  if (result == SQLITE_ROW) {
    learnRow(slot, sqlite3_column_int64(upsert, 0));
    result = sqlite3_step(upsert);
  }
  sqlite3_reset(upsert);
  return result == SQLITE_DONE ? SQLITE_OK : result;
}

sqlite3_int64 ProgressDatabase::rowOf(std::uint32_t slot) const noexcept {
  return slot < rowids_.size() ? rowids_[slot] : kUnknownRow;
}

void ProgressDatabase::learnRow(std::uint32_t slot, sqlite3_int64 rowid) {
  if (slot >= rowids_.size()) rowids_.resize(std::size_t{slot} + 1, kUnknownRow);
  rowids_[slot] = rowid;
}

void ProgressDatabase::rollBackIfOpen() {
  if (sqlite3_get_autocommit(db_.get()) == 0) sqlite::runOnce(statements_.rollback.get());
}

}  // namespace platform
