#pragma once

// Looks at a store file beside the store that has it open, as a second reader: it changes
// nothing, and its closing folds nothing into the file.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/sqlite_handles.hpp"

namespace store_test {

inline std::optional<std::string> queryWhileOpen(const std::filesystem::path& file, const char* sql) {
  const platform::sqlite::Database db = platform::sqlite::open(file, SQLITE_OPEN_READONLY);
  return db ? platform::sqlite::queryText(db.get(), sql) : std::nullopt;
}

}  // namespace store_test
