#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/progress_store.hpp"
#include "engine/store_map.hpp"
#include "platform/store/store_files.hpp"

namespace platform {

// The game's progress store on the device: one SQLite file, read whole at start, then served from
// memory. Each frame's changes are written by a thread of the store's own as one transaction, so
// the frame loop never waits for the disk and the file always holds a whole number of frames.
//
// It never fails to start. A damaged file is replaced by a new one holding whatever could be read
// from it, and is kept beside it under another name, never deleted. A file that this run cannot
// use safely (another copy of the game holds the store, another program or a newer game made it,
// it cannot be opened, read or locked just now, a link has its name) is left exactly as it is. A
// file that cannot be written here (a read-only disk, folder or file) is read all the same. In
// those cases, and whenever no file can be written at all, the store plays the run from memory
// with whatever it could read. The file's path never appears in the log, as it holds the user's name.
class SqliteProgressStore final : public engine::ProgressStore {
public:
  explicit SqliteProgressStore(const std::filesystem::path& file);
  // Ends a frame left open, waits until everything is written (or has failed), stops the writer.
  ~SqliteProgressStore() override;
  SqliteProgressStore(const SqliteProgressStore&) = delete;
  SqliteProgressStore& operator=(const SqliteProgressStore&) = delete;

  [[nodiscard]] std::string getString(std::string_view key, std::string_view fallback = "") const override;
  [[nodiscard]] std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const override;
  [[nodiscard]] float getFloat(std::string_view key, float fallback = 0.0f) const override;
  [[nodiscard]] bool hasKey(std::string_view key) const override;
  [[nodiscard]] bool stringEquals(std::string_view key, std::string_view value) const override;

  void setString(std::string_view key, std::string_view value) override;
  void setInt(std::string_view key, std::int32_t value) override;
  void setFloat(std::string_view key, float value) override;

  // Hands the frame's changes to the writer and returns at once. A batch whose commit failed is
  // tried again here, together with the newer changes.
  void endFrame() override;
  // Waits until every batch handed over so far is committed, or its attempt has failed.
  void flush() override;

  // False when this run keeps the progress in memory only (from the start, or from an unexpected
  // failure of its writer on).
  [[nodiscard]] bool persistent() const noexcept;
  // endFrame calls so far.
  [[nodiscard]] std::uint64_t endedFrames() const noexcept { return endedFrames_; }
  // The first this many ended frames have every write on disk; it never runs ahead of the file.
  [[nodiscard]] std::uint64_t committedFrames() const noexcept;
  // Transactions committed since the store opened.
  [[nodiscard]] std::uint64_t commits() const noexcept;

private:
  class Writer;

  engine::StoreMap values_;  // notes what the frame changed while a writer saves them
  std::uint64_t endedFrames_ = 0;
  StoreLock gate_;                  // held for the store's whole life, outliving the writer
  StoreLock fileLock_;              // the same: the lock on the database file itself
  std::unique_ptr<Writer> writer_;  // null when the progress stays in memory
};

}  // namespace platform
