#pragma once

// Looks at a store file beside the store that has it open, as a second reader: it changes
// nothing, and its closing folds nothing into the file.

#include <filesystem>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/store_map.hpp"
#include "platform/store/progress_database.hpp"
#include "platform/store/sqlite_handles.hpp"

namespace store_test {

inline std::optional<std::string> queryWhileOpen(const std::filesystem::path& file, const char* sql) {
  const platform::sqlite::Database db = platform::sqlite::open(file, SQLITE_OPEN_READONLY);
  return db ? platform::sqlite::queryText(db.get(), sql) : std::nullopt;
}

// What the file holds for the key, as another copy of the game reads it (its rows with the recent
// changes over them), written out as text; nothing when the key is not in the file.
inline std::optional<std::string> savedWhileOpen(const std::filesystem::path& file, std::string_view key) {
  engine::StoreMap saved;
  platform::ProgressDatabase::peek(file, saved);
  const engine::StoreValue* value = saved.find(key);
  if (!value) return std::nullopt;
  return std::visit([](const auto& v) { return fmt::format("{}", v); }, *value);
}

}  // namespace store_test
