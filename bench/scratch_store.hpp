#pragma once

#include <filesystem>
#include <optional>

#include "platform/store/sqlite_progress_store.hpp"

namespace bench {

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

// The game's own store on a fresh file in a scratch folder, which goes with it.
class ScratchStore {
public:
  ScratchStore();
  ~ScratchStore();
  ScratchStore(const ScratchStore&) = delete;
  ScratchStore& operator=(const ScratchStore&) = delete;

  [[nodiscard]] platform::SqliteProgressStore& store() { return *store_; }
  [[nodiscard]] const std::filesystem::path& folder() const { return folder_.path(); }

private:
  ScratchFolder folder_;
  std::optional<platform::SqliteProgressStore> store_;
};

}  // namespace bench
