#include "platform/sqlite_progress_store.hpp"

#include <fmt/format.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/log.hpp"
#include "platform/progress_database.hpp"
#include "platform/store_files.hpp"

namespace platform {

// Owns the database connection and the thread that commits on it. The frame loop only ever takes
// the mutex to hand over a batch; the commit itself runs without it.
class SqliteProgressStore::Writer {
public:
  explicit Writer(ProgressDatabase database)
      : database_(std::move(database)), thread_([this](std::stop_token stop) { run(stop); }) {}

  // `frame` is the number of the frame that ends with these changes (0 for what the store carries
  // over from a damaged file at start).
  void handOver(engine::StoreMap&& changes, std::uint64_t frame) {
    const std::lock_guard lock(mutex_);
    endedFrames_ = frame;
    queued_.mergeNewer(std::move(changes));
    if (queued_.empty()) {
      if (!busy_) committedFrames_ = frame;  // nothing waits for the disk: every ended frame is on it
      return;
    }
    queuedThrough_ = frame;
    ++requested_;
    wake_.notify_one();
  }

  void flush() {
    std::unique_lock lock(mutex_);
    if (queued_.empty() && !busy_) return;
    const std::uint64_t request = ++requested_;
    wake_.notify_one();
    settled_.wait(lock, [&] { return served_ >= request || (queued_.empty() && !busy_); });
  }

  [[nodiscard]] std::uint64_t committedFrames() const noexcept { return committedFrames_; }
  [[nodiscard]] std::uint64_t commits() const noexcept { return commits_; }

private:
  void run(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (wake_.wait(lock, stop, [&] { return requested_ > served_; })) {
      const std::uint64_t serving = requested_;
      if (queued_.empty()) {
        served_ = serving;
        settled_.notify_all();
        continue;
      }
      engine::StoreMap batch = std::exchange(queued_, {});
      const std::uint64_t through = queuedThrough_;
      busy_ = true;
      lock.unlock();
      const int result = database_.commit(batch);
      lock.lock();
      busy_ = false;
      served_ = serving;
      if (result == SQLITE_OK) {
        recordCommitted(through);
      } else {
        keepForRetry(std::move(batch), result);
      }
      settled_.notify_all();
    }
  }

  void recordCommitted(std::uint64_t through) {
    ++commits_;
    // Frames that ended after `through` without changes are on disk too, unless newer changes wait.
    committedFrames_ = queued_.empty() ? endedFrames_ : through;
    failing_ = false;
  }

  // The failed batch goes back in front of whatever came in meanwhile, so that the next attempt
  // writes both in their order. One line per run of failures, not one per frame.
  void keepForRetry(engine::StoreMap&& batch, int result) {
    batch.mergeNewer(std::move(queued_));
    queued_ = std::move(batch);
    if (failing_) return;
    failing_ = true;
    engine::debugLog(fmt::format("progress store: saving failed ({}); the game goes on and saving is tried again",
                                 sqlite3_errstr(result)));
  }

  ProgressDatabase database_;  // used by the writer thread only, once it runs

  std::mutex mutex_;
  std::condition_variable_any wake_;  // the writer waits here for work (or the stop)
  std::condition_variable settled_;   // flush waits here for the writer's attempt
  engine::StoreMap queued_;           // changes handed over and not yet committed, merged in order
  std::uint64_t queuedThrough_ = 0;   // the last frame whose changes are in queued_
  std::uint64_t endedFrames_ = 0;
  std::uint64_t requested_ = 0;  // attempts asked for by endFrame and flush
  std::uint64_t served_ = 0;     // the requests the last finished attempt answered
  bool busy_ = false;            // a batch is being committed
  bool failing_ = false;
  std::atomic<std::uint64_t> committedFrames_ = 0;
  std::atomic<std::uint64_t> commits_ = 0;

  std::jthread thread_;  // last: it starts once everything else exists and is joined first
};

namespace {

namespace fs = std::filesystem;

struct OpenedFile {
  std::optional<ProgressDatabase> database;  // none: the progress stays in memory
  engine::StoreMap carriedOver;              // rows saved from a damaged file, to write into the new one
};

void logInMemory(std::string_view reason) {
  engine::debugLog(fmt::format("progress store: {}; progress is kept in memory for this run", reason));
}

// Moves a damaged file out of the way and reads into `values` whatever can still be read from
// it. False when it cannot be moved and has to stay where it is.
bool setDamagedFileAside(const fs::path& file, engine::StoreMap& values) {
  const std::optional<fs::path> setAside = moveAside(file);
  if (!setAside) {
    logInMemory("its file is damaged and cannot be set aside");
    return false;
  }
  const std::size_t recovered = ProgressDatabase::salvage(*setAside, values);
  engine::debugLog(
      fmt::format("progress store: its file was damaged and has been set aside; {} entries recovered", recovered));
  return true;
}

// Journals without their database would be played into the new one.
bool setLeftoverJournalsAside(const fs::path& file) {
  if (!moveAside(file)) {
    logInMemory("journal files without their database cannot be set aside");
    return false;
  }
  engine::debugLog("progress store: journal files without their database have been set aside");
  return true;
}

std::optional<ProgressDatabase> startFreshFile(const fs::path& file, engine::StoreMap& values) {
  if (!ProgressDatabase::create(file)) {
    logInMemory("its file cannot be created");
    return std::nullopt;
  }
  StoreFileOpening fresh = ProgressDatabase::open(file, values);
  if (fresh.health != ProgressDatabase::Health::Usable) logInMemory("its new file cannot be used");
  return std::move(fresh.database);
}

// Opens the store file, or sets a damaged one aside and starts a new one in its place; loads
// every row it can into `values`.
OpenedFile openStoreFile(const fs::path& file, engine::StoreMap& values) {
  OpenedFile opened;
  if (file.empty()) {
    logInMemory("no place was given for its file");
    return opened;
  }
  if (!createPrivateDirectories(file.parent_path())) {
    logInMemory("its folder cannot be created");
    return opened;
  }
  if (nameTaken(file)) {
    StoreFileOpening opening = ProgressDatabase::open(file, values);
    switch (opening.health) {
      case ProgressDatabase::Health::Usable:
        opened.database = std::move(opening.database);
        return opened;
      case ProgressDatabase::Health::Refused:
        logInMemory("its file cannot be written safely");
        return opened;
      case ProgressDatabase::Health::Damaged:
        if (!setDamagedFileAside(file, values)) return opened;
        opened.carriedOver = values;
        break;
    }
  } else if (hasSidecars(file) && !setLeftoverJournalsAside(file)) {
    return opened;
  }
  opened.database = startFreshFile(file, values);
  return opened;
}

}  // namespace

SqliteProgressStore::SqliteProgressStore(const fs::path& file) {
  OpenedFile opened = openStoreFile(file, values_);
  if (!opened.database) return;
  try {
    writer_ = std::make_unique<Writer>(std::move(*opened.database));
  } catch (const std::system_error&) {
    logInMemory("its writer cannot be started");
    return;
  }
  if (!opened.carriedOver.empty()) writer_->handOver(std::move(opened.carriedOver), 0);
}

SqliteProgressStore::~SqliteProgressStore() {
  if (!writer_) return;
  // The game is closing: what the last frame wrote is the end of that frame.
  if (!frameChanges_.empty()) endFrame();
  writer_->flush();
}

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

void SqliteProgressStore::setString(std::string_view key, std::string_view value) {
  if (values_.setString(key, value) && writer_) frameChanges_.setString(key, value);
}

void SqliteProgressStore::setInt(std::string_view key, std::int32_t value) {
  if (values_.setInt(key, value) && writer_) frameChanges_.setInt(key, value);
}

void SqliteProgressStore::setFloat(std::string_view key, float value) {
  if (values_.setFloat(key, value) && writer_) frameChanges_.setFloat(key, value);
}

void SqliteProgressStore::endFrame() {
  ++endedFrames_;
  if (writer_) writer_->handOver(std::exchange(frameChanges_, {}), endedFrames_);
}

void SqliteProgressStore::flush() {
  if (writer_) writer_->flush();
}

std::uint64_t SqliteProgressStore::committedFrames() const noexcept {
  return writer_ ? writer_->committedFrames() : 0;
}

std::uint64_t SqliteProgressStore::commits() const noexcept { return writer_ ? writer_->commits() : 0; }

}  // namespace platform
