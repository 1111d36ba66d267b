/*
 * Builds the SQLite-backed store and hands ownership to the caller through the engine's interface.
 */
#include "platform/store/open_store_file.hpp"

#include "platform/store/sqlite_progress_store.hpp"

namespace platform {

std::unique_ptr<engine::ProgressStore> openStoreFile(const std::filesystem::path& file) {
  return std::make_unique<SqliteProgressStore>(file);
}

}  // namespace platform
