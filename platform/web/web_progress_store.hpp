#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/progress_store.hpp"
#include "engine/store_map.hpp"
#include "platform/store/pending_rows.hpp"
#include "platform/store/progress_database.hpp"

namespace platform {

// The progress store of the game in a browser page. The page has one thread, so there is no writer
// of the store's own: at the end of every frame that changed something, the frame's changes are
// committed at once, with the desktop store's own database layer, to the same SQLite file the desktop
// keeps (ProgressDatabase), which here lies in the page's memory file system. Then the page's
// storage (browser_storage.hpp) copies the store's files, as they stand between two commits, into
// IndexedDB in one transaction, which lands whole or not at all. So a store moves between a desktop
// and a browser as the file it is, and what IndexedDB holds is always the files after some whole
// frame: a tab killed at the worst moment loses the frames whose copy had not landed, never an
// older one, and never part of a frame.
//
// When the page has no storage (a private window, no quota) or the file cannot be used, the game
// plays from memory; the page and the store each say so in one line.
class WebProgressStore final : public engine::ProgressStore {
public:
  // `file` in the page's file system, filled from the browser's storage before the game starts.
  // With `keepInBrowser` false nothing is committed: the page has no storage.
  WebProgressStore(const std::filesystem::path& file, bool keepInBrowser);

  [[nodiscard]] std::string getString(std::string_view key, std::string_view fallback = "") const override;
  [[nodiscard]] std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const override;
  [[nodiscard]] float getFloat(std::string_view key, float fallback = 0.0f) const override;
  [[nodiscard]] bool hasKey(std::string_view key) const override;
  [[nodiscard]] bool stringEquals(std::string_view key, std::string_view value) const override;

  void setString(std::string_view key, std::string_view value) override;
  void setInt(std::string_view key, std::int32_t value) override;
  void setFloat(std::string_view key, float value) override;

  // Commits the frame's changes and hands the files to the browser's storage. A commit that fails
  // keeps its changes for the next frame's attempt, logged once for a stretch of failures.
  void endFrame() override;

  // False when this visit keeps the progress in memory only.
  [[nodiscard]] bool persistent() const noexcept { return database_.has_value(); }
  // Frames whose changes were committed and handed to the browser's storage.
  [[nodiscard]] std::uint64_t commits() const noexcept { return commits_; }

private:
  engine::StoreMap values_;
  std::filesystem::path folder_;
  std::optional<ProgressDatabase> database_;
  PendingRows batch_;  // the changes not yet committed, the newest of each key
  std::uint64_t commits_ = 0;
  bool failing_ = false;
};

}  // namespace platform
