/*
 * Makes a temporary folder and a SQLite store inside it, both of which last no longer than the
 * objects that own them.
 */
#include "bench/scratch_store.hpp"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace bench {

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tweeko-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder can be made");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  // With an error code, a file that cannot be removed does not make the destructor throw.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ScratchStore::ScratchStore() {
  store_.emplace(folder_.path() / "progress.sqlite3");
  if (!store_->persistent()) throw std::runtime_error("the scratch store cannot write its file");
}

// Closes the store while its folder still exists; folder_ removes the folder afterwards.
ScratchStore::~ScratchStore() { store_.reset(); }

}  // namespace bench
