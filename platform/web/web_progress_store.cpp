#include "platform/web/web_progress_store.hpp"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "engine/log.hpp"
#include "platform/store/store_files.hpp"
#include "platform/web/browser_storage.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

void logInMemory(std::string_view reason) {
  engine::debugLog(fmt::format("progress store: {}; progress is kept in memory for this visit", reason));
}

// A fresh page has no file; journals that came without their file are set aside with it, as the
// desktop does, so that they are never played into a new database.
bool startFreshFile(const fs::path& file) {
  if (nameTaken(file)) return true;
  if (ProgressDatabase::replace(file, {}) == Replacement::Done) return true;
  logInMemory("its file cannot be created");
  return false;
}

// A damaged file is set aside, never deleted (the browser keeps it beside the new one), and the
// game goes on with whatever could be read from it.
std::optional<ProgressDatabase> recoverDamagedFile(const fs::path& file, engine::StoreMap& values) {
  const Salvage salvaged = ProgressDatabase::salvage(file, values);
  if (ProgressDatabase::replace(file, values) != Replacement::Done) {
    logInMemory("its file is damaged and cannot be replaced");
    return std::nullopt;
  }
  engine::debugLog(fmt::format("progress store: its file was damaged and has been set aside; {} entries recovered",
                               salvaged.recovered));
  StoreFileOpening opening = ProgressDatabase::open(file, values);
  if (opening.health != ProgressDatabase::Health::Usable) logInMemory("its new file cannot be used");
  return std::move(opening.database);
}

std::optional<ProgressDatabase> openFile(const fs::path& file, engine::StoreMap& values) {
  if (!createPrivateDirectories(file.parent_path())) {
    logInMemory("its folder cannot be created");
    return std::nullopt;
  }
  if (!startFreshFile(file)) return std::nullopt;
  StoreFileOpening opening = ProgressDatabase::open(file, values);
  if (opening.unreadable > 0) {
    engine::debugLog(fmt::format("progress store: {} saved entries could not be read", opening.unreadable));
  }
  switch (opening.health) {
    case ProgressDatabase::Health::Usable: return std::move(opening.database);
    case ProgressDatabase::Health::Refused: logInMemory(opening.refusal); return std::nullopt;
    case ProgressDatabase::Health::Damaged: return recoverDamagedFile(file, values);
  }
  return std::nullopt;
}

}  // namespace

WebProgressStore::WebProgressStore(const fs::path& file, bool keepInBrowser) : folder_(file.parent_path()) {
  if (!keepInBrowser) return;
  database_ = openFile(file, values_);
  if (!database_) return;
  // What was read is in the file already; from here on the map notes what each frame changes.
  values_.noteChanges();
  // Opening may have folded a log or set a damaged file aside: the browser keeps the files as they are now.
  keepStoreFiles(folder_);
}

std::string WebProgressStore::getString(std::string_view key, std::string_view fallback) const {
  return values_.getString(key, fallback);
}

std::int32_t WebProgressStore::getInt(std::string_view key, std::int32_t fallback) const {
  return values_.getInt(key, fallback);
}

float WebProgressStore::getFloat(std::string_view key, float fallback) const { return values_.getFloat(key, fallback); }

bool WebProgressStore::hasKey(std::string_view key) const { return values_.contains(key); }

bool WebProgressStore::stringEquals(std::string_view key, std::string_view value) const {
  return values_.stringEquals(key, value);
}

void WebProgressStore::setString(std::string_view key, std::string_view value) { values_.setString(key, value); }

void WebProgressStore::setInt(std::string_view key, std::int32_t value) { values_.setInt(key, value); }

void WebProgressStore::setFloat(std::string_view key, float value) { values_.setFloat(key, value); }

void WebProgressStore::endFrame() {
  if (!database_) return;
  values_.takeNotes([this](std::uint32_t slot, std::string_view key, const engine::StoreValue& value) {
    batch_.put(slot, key, value);
  });
  if (batch_.empty()) return;
  const int result = database_->commit(batch_);
  if (result != SQLITE_OK) {
    // The batch stays: the next frame's changes join it and the attempt is made again.
    if (!std::exchange(failing_, true)) {
      engine::debugLog(fmt::format("progress store: saving failed ({}); the game goes on and saving is tried again",
                                   sqlite3_errstr(result)));
    }
    return;
  }
  batch_.clear();
  failing_ = false;
  ++commits_;
  keepStoreFiles(folder_);
}

}  // namespace platform
