/*
 * Hands the store's requests straight to the page's functions, turning the integer answer into a
 * bool, nonzero meaning storage exists.
 */
#include "platform/web/browser_storage.hpp"

// The page's side, in platform/web/page_library.js.
extern "C" {
int tweeko_page_has_storage();
void tweeko_page_keep_files(const char* folder);
}

namespace platform {

bool browserStorageAvailable() { return tweeko_page_has_storage() != 0; }

void keepStoreFiles(const std::filesystem::path& folder) { tweeko_page_keep_files(folder.c_str()); }

}  // namespace platform
