/*
 * Opens SQLite connections, compiles statements and moves values in and out of them. Each raw
 * handle goes to its owner before the result code is checked, so error paths release it too.
 * Failures come back as result codes, null handles or empty optionals.
 */
#include "platform/store/sqlite_handles.hpp"

namespace platform::sqlite {

Database open(const std::filesystem::path& file, int flags, int& result) {
  sqlite3* raw = nullptr;
  result = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  Database db(raw);  // SQLite hands out a handle even when opening fails; it must be closed either way
  if (result != SQLITE_OK) return nullptr;
  sqlite3_extended_result_codes(db.get(), 1);
  return db;
}

Database open(const std::filesystem::path& file, int flags) {
  int result = SQLITE_OK;
  return open(file, flags, result);
}

bool isDamage(int result) noexcept {
  // Extended codes keep the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
  // 0xff gives 11, SQLITE_CORRUPT.
  const int primary = result & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Statement prepare(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  const int result = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                        &raw, nullptr);
  Statement statement(raw);
  if (result != SQLITE_OK) return nullptr;
  return statement;
}

int execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

int runOnce(sqlite3_stmt* statement) {
  const int result = sqlite3_step(statement);
  // Resetting ends the run but keeps the bindings; the code returned is the step's, taken before
  // this.
  sqlite3_reset(statement);
  return result == SQLITE_DONE || result == SQLITE_ROW ? SQLITE_OK : result;
}

std::optional<std::string> queryText(sqlite3* db, const char* sql) {
  const Statement statement = prepare(db, sql);
  if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
  // Copied, because the view dies with the statement on return; a NULL column gives an empty
  // string, not nullopt.
  return std::string(columnBytes(statement.get(), 0));
}

std::optional<std::int64_t> queryInteger(sqlite3* db, const char* sql) {
  const Statement statement = prepare(db, sql);
  if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
  // Without this check SQLite would convert, turning NULL or non-numeric text into 0.
  if (sqlite3_column_type(statement.get(), 0) != SQLITE_INTEGER) return std::nullopt;
  return sqlite3_column_int64(statement.get(), 0);
}

int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // A null pointer would bind NULL, so an empty view points at a real empty string.
  const char* bytes = text.empty() ? "" : text.data();
  // SQLITE_STATIC makes no copy, so the caller's bytes must outlive the statement's use of this
  // binding.
  return sqlite3_bind_text64(statement, index, bytes, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// The view holds only until the statement is stepped, reset or finalized.
std::string_view columnBytes(sqlite3_stmt* statement, int column) {
  // The bytes must be fetched before their length, as SQLite documents.
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
  return bytes ? std::string_view(bytes, size) : std::string_view();
}

}  // namespace platform::sqlite
