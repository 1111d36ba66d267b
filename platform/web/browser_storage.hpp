#pragma once

#include <filesystem>

namespace platform {

// The page's storage for the progress store's files (platform/web/site/page.js does the work). Before
// the game starts, the page copies the files it keeps in IndexedDB into the page's memory file
// system; keepStoreFiles copies them back after a commit.

// Where the page puts the progress store's file.
inline constexpr const char* kBrowserStoreFile = "/progress/tweeko.sqlite";

// False when the page has no storage this visit (a private window, no quota, IndexedDB refused); the
// page has said so in one console line.
[[nodiscard]] bool browserStorageAvailable();

// Copies every file of the store's folder (but SQLite's shared-memory index, which is rebuilt) into
// IndexedDB in one transaction, replacing what it held: the copy lands whole or not at all. Returns at
// once; the browser writes in the background, in the order of the calls.
void keepStoreFiles(const std::filesystem::path& folder);

}  // namespace platform
