/*
 * Hands every caller a new in-memory store whatever path it passes, so no file is opened or
 * written here.
 */
#include "platform/store/open_store_file.hpp"

#include "engine/log.hpp"
#include "engine/memory_progress_store.hpp"

namespace platform {

std::unique_ptr<engine::ProgressStore> openStoreFile(const std::filesystem::path& /*file*/) {
  engine::debugLog("progress store: the desktop's store does not run in a page; progress is kept in memory");
  return std::make_unique<engine::MemoryProgressStore>();
}

}  // namespace platform
