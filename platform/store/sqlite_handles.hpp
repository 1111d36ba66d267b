#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Owning handles for SQLite connections and statements, and the few calls every user of them needs.
namespace platform::sqlite {

struct CloseDatabase {
  void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};

using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Null when the file cannot be opened with these flags; `result` tells why. SQLite's own no-follow
// flag is never given: it refuses a link anywhere in the path (a home folder reached through one),
// so the store checks the last name itself before opening.
[[nodiscard]] Database open(const std::filesystem::path& file, int flags, int& result);
[[nodiscard]] Database open(const std::filesystem::path& file, int flags);

// True for the results that mean the file itself is damaged (or no database at all), as opposed
// to one that could not be reached, read or locked just now.
[[nodiscard]] bool isDamage(int result) noexcept;

// Null when the text does not compile against this database.
[[nodiscard]] Statement prepare(sqlite3* db, std::string_view sql);

// Runs fixed SQL text (one or more statements) whose rows nobody needs; returns the result code.
int execute(sqlite3* db, const char* sql);

// Steps a statement that returns no rows and makes it ready for the next run; returns the result code.
int runOnce(sqlite3_stmt* statement);

// The first column of the first row of fixed SQL text (a pragma), or nothing on an error.
[[nodiscard]] std::optional<std::string> queryText(sqlite3* db, const char* sql);
[[nodiscard]] std::optional<std::int64_t> queryInteger(sqlite3* db, const char* sql);

// Binds text with its exact length; an empty view still binds an empty text, never NULL.
int bindText(sqlite3_stmt* statement, int index, std::string_view text);

// A column's text or blob with its exact length (embedded NUL bytes included).
[[nodiscard]] std::string_view columnBytes(sqlite3_stmt* statement, int column);

}  // namespace platform::sqlite
