// The desktop's store commits on a thread of its own, which a page (one thread, no cross-origin
// isolation) cannot start. The browser plays on WebProgressStore; a SqliteProgressStore asked for in
// the browser all the same keeps its progress in memory, saying so in one line.
#include "engine/log.hpp"
#include "platform/store/sqlite_progress_store.hpp"

namespace platform {

class SqliteProgressStore::Writer {};

SqliteProgressStore::SqliteProgressStore(const std::filesystem::path& /*file*/) {
  engine::debugLog("progress store: the desktop's store does not run in a page; progress is kept in memory");
}

SqliteProgressStore::~SqliteProgressStore() = default;

bool SqliteProgressStore::persistent() const noexcept { return false; }

std::string SqliteProgressStore::getString(std::string_view key, std::string_view fallback) const {
  return values_.getString(key, fallback);
}

std::int32_t SqliteProgressStore::getInt(std::string_view key, std::int32_t fallback) const {
  return values_.getInt(key, fallback);
}

float SqliteProgressStore::getFloat(std::string_view key, float fallback) const {
  return values_.getFloat(key, fallback);
}

bool SqliteProgressStore::hasKey(std::string_view key) const { return values_.contains(key); }

bool SqliteProgressStore::stringEquals(std::string_view key, std::string_view value) const {
  return values_.stringEquals(key, value);
}

void SqliteProgressStore::setString(std::string_view key, std::string_view value) { values_.setString(key, value); }

void SqliteProgressStore::setInt(std::string_view key, std::int32_t value) { values_.setInt(key, value); }

void SqliteProgressStore::setFloat(std::string_view key, float value) { values_.setFloat(key, value); }

void SqliteProgressStore::endFrame() { ++endedFrames_; }

void SqliteProgressStore::flush() {}

std::uint64_t SqliteProgressStore::committedFrames() const noexcept { return 0; }

std::uint64_t SqliteProgressStore::commits() const noexcept { return 0; }

}  // namespace platform
