#include "platform/store/progress_database.hpp"

#include <fmt/format.h>

#include <bit>
#include <cctype>
#include <charconv>
#include <fstream>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "engine/log.hpp"
#include "platform/store/change_log.hpp"
#include "platform/store/recent_changes.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Raise the version when the tables change; a file with a higher one comes from a newer game and
// is left alone. Version 1 had the table of rows alone; version 2 added a record of the recent
// changes in a row beside them; version 3 keeps them in a log of their own (change_log.hpp) and
// notes in the table change_log that log's tag and the last of its records folded into the rows.
// An older file is brought up to this version as it opens.
constexpr std::int64_t kSchemaVersion = 3;
constexpr std::int64_t kFirstVersion = 1;
constexpr std::int64_t kRecordVersion = 2;
constexpr std::int64_t kFirstVersionWithLog = 3;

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

// The record of recent changes of a version-2 file (recent_changes.hpp): at most one row.
constexpr const char* kSelectRecord = "SELECT entries FROM recent_changes WHERE id = 1";
constexpr const char* kDropRecordTable = "DROP TABLE recent_changes;";

// Where the change log stands: one row, its tag (the 64 bits as SQLite's signed integer) and the
// number of the last record folded into the rows.
constexpr const char* kSelectLog = "SELECT tag, folded FROM change_log WHERE id = 1";
constexpr const char* kSetFolded = "UPDATE change_log SET folded = ?1 WHERE id = 1";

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

// A tag of its own for each new file's log, so that a log that strayed from another file, or
// outlived the file it belonged to, is never read into this one.
std::uint64_t newLogTag() {
  std::random_device random;
  return (std::uint64_t{random()} << 32) ^ random();
}

// The table of where the log stands, for a log that holds no record yet, and the version that
// has it. Run inside a transaction of the caller's, so that the tables and the version land
// together.
std::string createLogTable() {
  return fmt::format(
      "CREATE TABLE change_log(id INTEGER PRIMARY KEY CHECK (id = 1), tag INTEGER NOT NULL, folded INTEGER NOT NULL);"
      "INSERT INTO change_log(id, tag, folded) VALUES(1, {}, 0);PRAGMA user_version = {};",
      std::bit_cast<std::int64_t>(newLogTag()), kSchemaVersion);
}

std::string createSchema() {
  return "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL);" +
         createLogTable();
}

constexpr const char* kForeignFile = "its file belongs to another program";
constexpr const char* kCannotOpen = "its file cannot be opened";
constexpr const char* kNotDurable = "its file cannot be written safely";
constexpr const char* kTooLarge = "its file is far larger than any progress of the game";

bool isBusy(int result) {
  const int primary = result & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Copies what the write-ahead log holds into the file itself, so that the file alone holds every
// fold: what becomes of the log's name (deleted, replaced) can then take nothing with it, and a
// full disk gets back the space the log took. PASSIVE never waits for readers;
// TRUNCATE also gives the log's space back to the disk.
int checkpoint(sqlite3* db, int mode) { return sqlite3_wal_checkpoint_v2(db, nullptr, mode, nullptr, nullptr); }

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

// A key or a text no game ever wrote: not UTF-8, or holding a byte below the space (zeros from a
// lost page or a hole in the file above all). The game's keys and values are short, plain text.
bool isPlainText(std::string_view text) {
  std::size_t following = 0;  // continuation bytes still expected
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (following > 0) {
      if ((byte & 0xC0) != 0x80) return false;
      --following;
    } else if (byte < 0x20 || byte == 0x7F) {
      return false;
    } else if (byte >= 0x80) {
      following = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC2 ? 1 : 0;
      if (following == 0 || byte > 0xF4) return false;
    }
  }
  return following == 0;
}

constexpr std::size_t kLongestSalvagedKey = 256;

// A row read from a damaged file is taken only when it still looks like the game's: a plain key of
// sane length, and a text that is plain text. A value that fails is dropped, its key reading as
// its default, rather than coming back garbled.
bool takeSalvagedRow(sqlite3_stmt* row, engine::StoreMap& values) {
  if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return false;
  const std::string_view key = sqlite::columnBytes(row, 0);
  std::optional<engine::StoreValue> value = decodeValue(row);
  if (key.empty() || key.size() > kLongestSalvagedKey || !isPlainText(key) || !value) return false;
  if (const auto* text = std::get_if<std::string>(&*value); text && !isPlainText(*text)) return false;
  values.set(key, std::move(*value));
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

// Where a file's change log stands: its tag, the last record folded into the rows, and the last
// record read from the log (the folded one when the log holds none after it).
struct LogPlace {
  std::uint64_t tag = 0;
  std::uint64_t folded = 0;
  std::uint64_t last = 0;
};

// The log's place the statement stands on; nothing when the row holds no numbers.
std::optional<LogPlace> takeLogPlace(sqlite3_stmt* row) {
  if (sqlite3_column_type(row, 0) != SQLITE_INTEGER || sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
    return std::nullopt;
  }
  const auto folded = std::bit_cast<std::uint64_t>(sqlite3_column_int64(row, 1));
  return LogPlace{std::bit_cast<std::uint64_t>(sqlite3_column_int64(row, 0)), folded, folded};
}

// SQLITE_ROW with the place of the file's log, or the result of the step that found none.
int readLogPlace(sqlite3* db, std::optional<LogPlace>& place) {
  const sqlite::Statement select = sqlite::prepare(db, kSelectLog);
  if (!select) return sqlite3_extended_errcode(db);
  const int result = sqlite3_step(select.get());
  if (result == SQLITE_ROW) place = takeLogPlace(select.get());
  // Every file with the table has its one row.
  return (result == SQLITE_ROW && !place) || result == SQLITE_DONE ? SQLITE_CORRUPT : result;
}

// What a store file holds: its rows, and the recent changes that go over them.
struct Contents {
  int result = SQLITE_DONE;  // SQLITE_DONE when everything could be asked for
  std::size_t unreadable = 0;
  // A version-2 file's record of recent changes, or the records of a newer file's log after its
  // last fold: what goes over the rows, to be folded into them. A damaged record counts as one
  // unreadable entry; the log simply ends before a damaged record.
  engine::StoreMap recent;
  std::optional<LogPlace> log;  // files with a log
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
  if (std::optional<engine::StoreMap> entries = takeRecord(select.get())) {
    contents.recent = std::move(*entries);
  } else {
    ++contents.unreadable;
  }
}

void readLog(sqlite3* db, const fs::path& file, Contents& contents) {
  if (const int result = readLogPlace(db, contents.log); result != SQLITE_ROW) {
    contents.result = result;
    return;
  }
  ChangeLog::Found found = ChangeLog::read(file, contents.log->tag, contents.log->folded);
  contents.recent = std::move(found.changes);
  contents.log->last = found.last;
  if (!found.complete) contents.result = SQLITE_IOERR_READ;
}

// Loads the rows of `file` with the recent changes over them into `values`. One read transaction
// for the rows and where the log stands, so that a fold another connection commits meanwhile is
// seen whole or not at all; of the log's records, only those after the fold it saw are taken.
Contents readContents(sqlite3* db, const fs::path& file, std::int64_t version, engine::StoreMap& values) {
  Contents contents;
  if (const int begun = sqlite::execute(db, "BEGIN"); begun != SQLITE_OK) {
    contents.result = begun;
    return contents;
  }
  const RowsRead rows = readRows(db, values);
  contents.result = rows.result;
  contents.unreadable = rows.unreadable;
  const bool readAll = rows.result == SQLITE_DONE;
  if (readAll && version == kRecordVersion) readRecord(db, contents);
  if (readAll && version >= kFirstVersionWithLog) readLog(db, file, contents);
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
  // Only a file of the second version has the table; any other, or one whose schema lost it, has no
  // record to give.
  if (!select) return !isPassingTrouble(sqlite3_extended_errcode(db));
  const int result = sqlite3_step(select.get());
  if (result != SQLITE_ROW) return !isPassingTrouble(result);
  if (std::optional<engine::StoreMap> entries = takeRecord(select.get())) found.mergeNewer(std::move(*entries));
  return true;
}

// The records of the damaged file's log after its last fold go over what is salvaged, when the
// file still tells where its log stands; false when the disk failed on the way.
bool salvageLog(sqlite3* db, const fs::path& damaged, engine::StoreMap& found) {
  std::optional<LogPlace> place;
  const int result = readLogPlace(db, place);
  // A file of an older version, or one that lost where its log stands, has no records to give.
  if (result != SQLITE_ROW) return !isPassingTrouble(result);
  ChangeLog::Found log = ChangeLog::read(damaged, place->tag, place->folded);
  found.mergeNewer(std::move(log.changes));
  return log.complete;
}

// Asks for every row number in turn: a damaged page costs the rows on it, not every row after it.
// False when the disk failed on the way: then rows that could be read may be missing. `db` is a
// scratch copy of `damaged`, whose log is read where it lies.
bool salvageRows(sqlite3* db, const fs::path& damaged, engine::StoreMap& found) {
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
    const bool taken = result == SQLITE_ROW && takeSalvagedRow(select.get(), found);
    sqlite3_reset(select.get());
    complete = !isPassingTrouble(result);
    missed = taken ? 0 : missed + 1;
  }
  if (complete) complete = salvageRecord(db, found);
  if (complete) complete = salvageLog(db, damaged, found);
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

int setFolded(sqlite3_stmt* update, std::uint64_t folded) {
  const int bound = sqlite3_bind_int64(update, 1, std::bit_cast<std::int64_t>(folded));
  return bound == SQLITE_OK ? sqlite::runOnce(update) : bound;
}

// What opening a file of `version` changes in it: the tables of a new file, or those an older
// one lacks, and the recent changes it opened with folded into its rows.
int upgradeOrFold(sqlite3* db, std::int64_t version, const Contents& contents) {
  if (version < kFirstVersion) return sqlite::execute(db, createSchema().c_str());
  int result = insertRows(db, contents.recent);
  if (result != SQLITE_OK) return result;
  if (version == kRecordVersion) result = sqlite::execute(db, kDropRecordTable);
  if (result != SQLITE_OK) return result;
  if (version < kFirstVersionWithLog) return sqlite::execute(db, createLogTable().c_str());
  const sqlite::Statement update = sqlite::prepare(db, kSetFolded);
  return update ? setFolded(update.get(), contents.log->last) : sqlite3_extended_errcode(db);
}

// Brings the file up to this version, and folds what it opened with into its rows, in one
// transaction: a file at rest holds plain rows, which a parent's tool can read and edit.
int bringUpToDate(sqlite3* db, std::int64_t version, const Contents& contents) {
  const bool current = version == kSchemaVersion && contents.log && contents.log->last == contents.log->folded;
  if (current) return SQLITE_OK;
  if (const int begun = sqlite::execute(db, "BEGIN IMMEDIATE"); begun != SQLITE_OK) return begun;
  int result = upgradeOrFold(db, version, contents);
  if (result == SQLITE_OK) result = sqlite::execute(db, "COMMIT");
  if (result != SQLITE_OK && sqlite3_get_autocommit(db) == 0) sqlite::execute(db, "ROLLBACK");
  if (result == SQLITE_OK) (void)checkpoint(db, SQLITE_CHECKPOINT_PASSIVE);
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

// A plain file under that very name: never one a link leads to.
bool isRegularFile(const fs::path& file) { return whatIsAt(file) == NameHolds::File; }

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

Verdict checkAndLoad(sqlite3* db, const fs::path& file, engine::StoreMap& values, std::size_t& unreadable) {
  if (const int check = quickCheck(db); check != SQLITE_OK) return failedWith(check);
  const std::optional<std::int64_t> version = sqlite::queryInteger(db, "PRAGMA user_version");
  if (!version) return failedWith(sqlite3_extended_errcode(db));
  if (*version < 0) return refused(kForeignFile);
  if (*version > kSchemaVersion) {
    unreadable = readContents(db, file, *version, values).unreadable;
    return refused("its file comes from a newer version of the game");
  }
  Contents contents;
  if (*version >= kFirstVersion) {
    contents = readContents(db, file, *version, values);
    unreadable = contents.unreadable;
    // A table that cannot even be asked for our columns is another program's.
    if ((contents.result & 0xff) == SQLITE_ERROR) return refused(kForeignFile);
    if (contents.result != SQLITE_DONE) return failedWith(contents.result);
  } else if (Verdict empty = checkEmptyDatabase(db); empty.health != ProgressDatabase::Health::Usable) {
    return empty;
  }
  if (sqlite3_db_readonly(db, "main") != 0 || !makeDurable(db)) return refused(kNotDurable);
  const int brought = bringUpToDate(db, *version, contents);
  return brought == SQLITE_OK ? usable() : failedWith(brought);
}

// "file:" and the path with every byte but the plainest written as %XX, for the read-only,
// immutable mode: SQLite then reads the file alone and locks, writes and makes nothing.
std::string immutableUri(const fs::path& file) {
  constexpr std::string_view kPlain = "/._-~";
  std::string uri = "file:";
  for (const char c : file.native()) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || kPlain.find(c) != std::string_view::npos) {
      uri += c;
    } else {
      uri += fmt::format("%{:02X}", byte);
    }
  }
  return uri + "?immutable=1";
}

// Loads what the store file (opened by `name` with `flags`) holds without writing to it; false
// when it could not be read to the end.
bool peekThrough(const std::string& name, int flags, const fs::path& file, engine::StoreMap& values) {
  const sqlite::Database db = sqlite::open(name, flags);
  if (!db) return false;
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  const std::optional<std::int64_t> version = sqlite::queryInteger(db.get(), "PRAGMA user_version");
  if (!version) return false;
  return *version < kFirstVersion || readContents(db.get(), file, *version, values).result == SQLITE_DONE;
}

}  // namespace

ProgressDatabase::ProgressDatabase(sqlite::Database db, Statements statements)
    : db_(std::move(db)), statements_(std::move(statements)) {}

StoreFileOpening ProgressDatabase::open(const fs::path& file, engine::StoreMap& values, std::size_t logBlocks) {
  // A folder, a pipe or a link under the file's name is left alone: it is no store.
  StoreFileOpening opening{Health::Refused, std::nullopt, kCannotOpen};
  if (!isRegularFile(file)) return opening;
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  if (error) return opening;
  // A file shorter than the smallest database page is no store, yet SQLite would take it for a
  // new, empty database: it would write over it and throw away the write-ahead log beside it,
  // which may be all that is left of the progress.
  if (size < kSmallestPage) return {Health::Damaged, std::nullopt, {}};
  // No store the game writes comes near this: a huge file (a sparse one, or something copied over
  // it) is left as it is, never read, copied or salvaged.
  if (size > kLargestStoreFile) return {Health::Refused, std::nullopt, kTooLarge};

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

  Verdict verdict = checkAndLoad(db.get(), file, values, opening.unreadable);
  opening.health = verdict.health;
  opening.refusal = std::move(verdict.refusal);
  if (opening.health != Health::Usable) return opening;
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  opening.database = prepareWrites(std::move(db), file, logBlocks);
  if (!opening.database) {
    opening.health = Health::Refused;
    opening.refusal = kNotDurable;
  }
  return opening;
}

void ProgressDatabase::peek(const fs::path& file, engine::StoreMap& values) {
  // Never a link, a folder or a pipe (which would block the read-only open), nor a huge file.
  std::error_code error;
  if (whatIsAt(file) != NameHolds::File || fs::file_size(file, error) > kLargestStoreFile || error) return;
  // SQLite would open a link at a sidecar, and a reader of a write-ahead log needs an index file
  // that a read-only folder has no room for: then the file is read as it lies, with its log of
  // changes over it. A game that closed, or folded, left everything in the file itself.
  if (sidecarsArePlain(file) && peekThrough(file, SQLITE_OPEN_READONLY, file, values)) return;
  (void)peekThrough(immutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, file, values);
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
    complete = db ? salvageRows(db.get(), damaged, found) : !isPassingTrouble(opened);
  }
  removeScratch(scratch);
  const Salvage salvaged{found.size(), complete};
  values.mergeNewer(std::move(found));
  return salvaged;
}

std::optional<ProgressDatabase> ProgressDatabase::prepareWrites(sqlite::Database db, const fs::path& file,
                                                                std::size_t logBlocks) {
  Statements statements;
  statements.begin = sqlite::prepare(db.get(), "BEGIN IMMEDIATE");
  statements.commit = sqlite::prepare(db.get(), "COMMIT");
  statements.rollback = sqlite::prepare(db.get(), "ROLLBACK");
  statements.upsert = sqlite::prepare(db.get(), kUpsertReturningRow);
  statements.setFolded = sqlite::prepare(db.get(), kSetFolded);
  bool prepared = statements.begin && statements.commit && statements.rollback && statements.upsert &&
                  statements.setFolded;
  for (std::size_t i = 0; i < kRowsPerStatement.size(); ++i) {
    statements.upsertByRow[i] = sqlite::prepare(db.get(), upsertByRowSql(kRowsPerStatement[i]));
    prepared = prepared && statements.upsertByRow[i];
  }
  std::optional<LogPlace> place;
  if (!prepared || readLogPlace(db.get(), place) != SQLITE_ROW) return std::nullopt;
  ProgressDatabase database(std::move(db), std::move(statements));
  database.file_ = file;
  database.logBlocks_ = logBlocks;
  database.tag_ = place->tag;
  database.log_ = ChangeLog::open(file, place->tag, place->folded, logBlocks);
  if (!database.log_) {
    engine::debugLog("progress store: its change log cannot be used; each frame's changes go straight into its rows");
  }
  return database;
}

// The batch joins the recent changes and goes into the log as one record; when the log has no
// room left (or cannot be used), the recent changes are folded into the rows instead. A commit
// that fails leaves its batch among the recent changes: the retry writes every key of it again,
// with a value at least as new.
int ProgressDatabase::commit(const PendingRows& batch) {
  for (const std::uint32_t slot : batch.pending()) {
    const PendingRows::Row& row = batch.row(slot);
    recent_.put(slot, row.key, row.value);
  }
  if (!log_) return fold();
  const int appended = log_->append(batch);
  if (appended == ChangeLog::kLost) return foldIntoNewLog();
  return appended == ChangeLog::kNoRoom ? fold() : appended;
}

int ProgressDatabase::foldRecentChanges() { return recent_.empty() ? SQLITE_OK : fold(); }

// The log's name no longer leads to the log (a cleaner deleted it, something was put in its
// place): its records would be lost with it, so they go into the rows, and a new log takes the name.
int ProgressDatabase::foldIntoNewLog() {
  const int folded = fold();
  if (folded != SQLITE_OK) return folded;
  log_ = ChangeLog::reopen(file_, tag_, log_->last(), logBlocks_);
  engine::debugLog(log_ ? "progress store: its change log was removed or replaced; a new one has taken its place"
                        : "progress store: its change log was removed or replaced; each frame's changes go "
                          "straight into its rows");
  return SQLITE_OK;
}

// The recent changes go into the rows, and the log's records so far count as folded, in one
// transaction; the log then starts again at its first block. A full disk may have room once the
// write-ahead log has given its space back: then the fold is tried once more.
int ProgressDatabase::fold() {
  int result = foldOnce();
  if ((result & 0xff) == SQLITE_FULL && checkpoint(db_.get(), SQLITE_CHECKPOINT_TRUNCATE) == SQLITE_OK) {
    result = foldOnce();
  }
  if (result != SQLITE_OK) return result;
  recent_.clear();
  if (log_) log_->restart();
  (void)checkpoint(db_.get(), SQLITE_CHECKPOINT_PASSIVE);
  return SQLITE_OK;
}

int ProgressDatabase::foldOnce() {
  if (const int begun = sqlite::runOnce(statements_.begin.get()); begun != SQLITE_OK) return begun;
  int result = SQLITE_OK;
  try {
    result = writeRows(recent_);
    if (result == SQLITE_OK && log_) result = setFolded(statements_.setFolded.get(), log_->last());
  } catch (...) {
    rollBackIfOpen();  // no transaction stays open, holding the file, after the writer has stopped
    throw;
  }
  if (result == SQLITE_OK) result = sqlite::runOnce(statements_.commit.get());
  if (result != SQLITE_OK) rollBackIfOpen();
  return result;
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
