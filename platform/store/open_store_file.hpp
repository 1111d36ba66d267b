#pragma once
// The progress store a run keeps in a file of its own (--store, or the player's data folder).

#include <filesystem>
#include <memory>

#include "engine/progress_store.hpp"

namespace platform {

// On the desktop, the SQLite store with its writer thread. A page cannot start that thread and keeps
// its progress through the page instead (platform/web), so there a store asked for by file keeps
// its progress in memory, saying so in one line.
[[nodiscard]] std::unique_ptr<engine::ProgressStore> openStoreFile(const std::filesystem::path& file);

}  // namespace platform
