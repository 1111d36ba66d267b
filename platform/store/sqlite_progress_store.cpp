#include "platform/store/sqlite_progress_store.hpp"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "engine/log.hpp"
#include "platform/store/progress_database.hpp"

namespace platform {
namespace {

// A log line that cannot be written is dropped: logging must never take the progress down with it.
template <typename... Args>
void logQuietly(fmt::format_string<Args...> format, Args&&... args) noexcept {
  try {
    engine::debugLog(fmt::format(format, std::forward<Args>(args)...));
  } catch (...) {
  }
}

template <typename... Args>
void logInMemory(fmt::format_string<Args...> reason, Args&&... args) noexcept {
  try {
    engine::debugLog(fmt::format("progress store: {}; progress is kept in memory for this run",
                                 fmt::format(reason, std::forward<Args>(args)...)));
  } catch (...) {
  }
}

}  // namespace

// Owns the database connection and the thread that commits on it. The frame loop only ever takes
// the mutex to hand over a frame's changes; the commit itself, and any logging, run without it.
//
// The changes cross over in two sets of rows with one slot per key written so far: queued_, which
// the frame loop copies each frame's changes into, and batch_, the writer's own, which it fills
// from queued_ and commits from without the mutex. Both reuse their slots, so that handing a frame
// over allocates only for keys written for the first time.
//
// After anything unexpected (an exception, in practice memory running out) the writer stops for
// the rest of the run: what it had queued may then hold part of a frame, which must never reach
// the file. The file keeps the whole frames it has, and the game goes on from memory.
class SqliteProgressStore::Writer {
public:
  explicit Writer(ProgressDatabase database)
      : database_(std::move(database)), thread_([this] { run(); }) {}

  // Once the thread has stopped, the recent changes are folded into the file's rows: a file at
  // rest is plain rows. Not after an unexpected failure, when they may hold part of a frame; and
  // a fold that fails leaves them for the next start to fold.
  ~Writer() {
    {
      const std::lock_guard lock(mutex_);
      ending_ = true;
    }
    wake_.notify_one();
    thread_.join();
    if (stopped_) return;
    try {
      (void)database_.foldRecentChanges();
    } catch (...) {
    }
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Takes the changes noted in `values` by the frame numbered `frame`, which ends with them.
  // Throws only when the changes could not be queued, and saving has stopped by then.
  void handOver(engine::StoreMap& values, std::uint64_t frame) {
    if (queue(values, frame)) wake_.notify_one();  // after unlocking: the writer wakes to a free mutex
  }

  void flush() {
    std::unique_lock lock(mutex_);
    if (stopped_ || (queued_.empty() && !busy_)) return;
    // Changes handed over, or being committed, have their attempt asked for already; only a batch
    // put back after a failed attempt waits for a new one.
    if (requested_ == served_) {
      ++requested_;
      wake_.notify_one();
    }
    const std::uint64_t request = requested_;
    lock.unlock();
    if (servedSoon(request)) return;
    lock.lock();
    settled_.wait(lock, [&] { return stopped_ || served_ >= request || (queued_.empty() && !busy_); });
  }

  // Saving ends for the rest of the run; logged once. Must be called without the mutex.
  void stop() noexcept {
    stopped_ = true;
    try {
      const std::lock_guard lock(mutex_);  // so that no waiter misses the change between check and wait
    } catch (...) {
    }
    settled_.notify_all();
    wake_.notify_all();
    if (!stopLogged_.exchange(true)) {
      logQuietly("progress store: saving has stopped after an unexpected failure; the game goes on from memory");
    }
  }

  [[nodiscard]] bool stopped() const noexcept { return stopped_; }
  [[nodiscard]] std::uint64_t committedFrames() const noexcept { return committedFrames_; }
  [[nodiscard]] std::uint64_t commits() const noexcept { return commits_; }

private:
  // A commit on a fast disk lands within this, and a wait that is no longer gives up less to
  // sleeping than waking a thread that sleeps costs (tens of microseconds on a virtual machine).
  static constexpr std::chrono::microseconds kWatchBeforeSleeping{500};

  // Watches, without sleeping, for the writer to have served `request` (or stopped); false when it
  // has not within kWatchBeforeSleeping. It yields all the while, so that a writer on the same core
  // is never kept from running.
  [[nodiscard]] bool servedSoon(std::uint64_t request) const {
    const auto until = std::chrono::steady_clock::now() + kWatchBeforeSleeping;
    do {
      if (stopped_ || served_ >= request) return true;
      std::this_thread::yield();
    } while (std::chrono::steady_clock::now() < until);
    return false;
  }

  // Copies the frame's changes into queued_; true when the writer has new work to be woken for.
  bool queue(engine::StoreMap& values, std::uint64_t frame) {
    const std::lock_guard lock(mutex_);
    if (stopped_) {
      values.takeNotes([](std::uint32_t, std::string_view, const engine::StoreValue&) {});
      return false;
    }
    try {
      values.takeNotes([this](std::uint32_t slot, std::string_view key, const engine::StoreValue& value) {
        queued_.put(slot, key, value);
      });
    } catch (...) {
      stopped_ = true;
      throw;
    }
    endedFrames_ = frame;
    if (queued_.empty()) {
      if (!busy_) committedFrames_ = frame;  // nothing waits for the disk: every ended frame is on it
      return false;
    }
    queuedThrough_ = frame;
    ++requested_;
    return true;
  }

  void run() noexcept {
    try {
      serve();
    } catch (...) {
      stop();
    }
  }

  void serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return ending_ || stopped_ || requested_ > served_; });
      if (ending_ || stopped_) return;
      const std::uint64_t serving = requested_;
      if (queued_.empty()) {
        served_ = serving;
        settled_.notify_all();
        continue;
      }
      queued_.passTo(batch_);
      const std::uint64_t through = queuedThrough_;
      busy_ = true;
      lock.unlock();
      const int result = database_.commit(batch_);
      lock.lock();
      busy_ = false;
      if (result == SQLITE_OK) {
        batch_.clear();
        recordCommitted(through);
      } else if (keepForRetry()) {
        // Without the mutex, so that a slow log never holds up the frame loop's hand-over; before
        // the attempt counts as served, so that a flush returns with the failure logged.
        lock.unlock();
        logQuietly("progress store: saving failed ({}); the game goes on and saving is tried again",
                   sqlite3_errstr(result));
        lock.lock();
      }
      served_ = serving;
      // After unlocking, so that a flush waking up finds the mutex free.
      lock.unlock();
      settled_.notify_all();
      lock.lock();
    }
  }

  void recordCommitted(std::uint64_t through) {
    ++commits_;
    // Frames that ended after `through` without changes are on disk too, unless newer changes wait.
    committedFrames_ = queued_.empty() ? endedFrames_ : through;
    failing_ = false;
  }

  // The failed batch goes back behind whatever came in meanwhile, so that the next attempt writes
  // both, the newer value of a key winning. True when this failure starts a stretch of failures,
  // which gets one line, not one per frame.
  bool keepForRetry() {
    queued_.takeBackOlder(batch_);
    return !std::exchange(failing_, true);
  }

  ProgressDatabase database_;  // used by the writer thread only, once it runs
  PendingRows batch_;          // the writer thread's own: what it is committing

  std::mutex mutex_;
  std::condition_variable wake_;      // the writer waits here for work (or the end)
  std::condition_variable settled_;   // flush waits here for the writer's attempt
  PendingRows queued_;                // changes handed over and not yet committed, the newest of each key
  std::uint64_t queuedThrough_ = 0;   // the last frame whose changes are in queued_
  std::uint64_t endedFrames_ = 0;
  std::uint64_t requested_ = 0;  // attempts asked for by endFrame and flush
  std::atomic<std::uint64_t> served_ = 0;  // the requests the last finished attempt answered
  bool busy_ = false;            // a batch is being committed
  bool failing_ = false;
  bool ending_ = false;  // the store is closing: the writer finishes
  std::atomic<bool> stopped_ = false;
  std::atomic<bool> stopLogged_ = false;
  std::atomic<std::uint64_t> committedFrames_ = 0;
  std::atomic<std::uint64_t> commits_ = 0;

  std::thread thread_;  // last: it starts once everything else exists (and is joined before the fold)
};

namespace {

namespace fs = std::filesystem;

void logUnreadable(std::size_t unreadable) {
  if (unreadable > 0) logQuietly("progress store: {} saved entries could not be read", unreadable);
}

// Finds the store's file, or makes it, and opens it for writing; or reads what it can when the
// run must play from memory. Every way in takes the lock on the database file itself first.
class StoreOpening {
public:
  StoreOpening(const fs::path& file, engine::StoreMap& values, StoreLock& gate, StoreLock& fileLock)
      : file_(file), values_(values), gate_(gate), fileLock_(fileLock) {}

  std::optional<ProgressDatabase> open();

private:
  std::optional<ProgressDatabase> readOnly(std::string_view why);
  std::optional<ProgressDatabase> openExistingFile();
  std::optional<ProgressDatabase> openNewFile();
  std::optional<ProgressDatabase> recoverDamagedFile();
  std::optional<ProgressDatabase> takeUpFinishedReplacement();
  std::optional<ProgressDatabase> setLeftoverJournalsAside();
  std::optional<ProgressDatabase> startFreshFile();

  const fs::path& file_;
  engine::StoreMap& values_;
  StoreLock& gate_;
  StoreLock& fileLock_;
};

// The progress is read, never written: another copy of the game owns the file, or it cannot be
// written here. The child still sees it.
std::optional<ProgressDatabase> StoreOpening::readOnly(std::string_view why) {
  ProgressDatabase::peek(file_, values_);
  logQuietly("progress store: {}; the progress is read from it but nothing will be saved in this run", why);
  return std::nullopt;
}

std::optional<ProgressDatabase> StoreOpening::openNewFile() {
  fileLock_ = StoreLock::onFile(file_);
  StoreFileOpening opening;
  if (fileLock_.state() == StoreLock::State::Held) {
    opening = ProgressDatabase::open(file_, values_, ChangeLog::kBlocks);
  }
  if (opening.health != ProgressDatabase::Health::Usable) logInMemory("its new file cannot be used");
  return std::move(opening.database);
}

// The new file, holding whatever could be read, exists before the damaged one moves: whichever
// step fails, the damaged file is either still in its place or set aside with its replacement
// ready beside it, and this run plays from what was read.
std::optional<ProgressDatabase> StoreOpening::recoverDamagedFile() {
  const Salvage salvaged = ProgressDatabase::salvage(file_, values_);
  const std::size_t recovered = salvaged.recovered;
  if (!salvaged.complete) {
    // Setting it aside now would leave behind rows that a later start can still read from it.
    logInMemory("its file is damaged and cannot be read in full just now, so it stays as it is ({} entries recovered)",
                recovered);
    return std::nullopt;
  }
  switch (ProgressDatabase::replace(file_, values_)) {
    case Replacement::Done:
      logQuietly("progress store: its file was damaged and has been set aside; {} entries recovered", recovered);
      return openNewFile();
    case Replacement::Failed:
      logInMemory("its file is damaged and cannot be replaced, so it stays as it is ({} entries recovered)",
                  recovered);
      return std::nullopt;
    case Replacement::Stranded:
      logInMemory("its damaged file was set aside but the new one cannot take its place ({} entries recovered; "
                  "the next start puts it in place)",
                  recovered);
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<ProgressDatabase> StoreOpening::openExistingFile() {
  fileLock_ = StoreLock::onFile(file_);
  switch (fileLock_.state()) {
    case StoreLock::State::HeldElsewhere:
      // The other copy owns the file: it is read, never written, checked or set aside.
      return readOnly("another copy of the game is using its file");
    case StoreLock::State::Unavailable:
      return readOnly("its file cannot be locked here, so a second copy of the game could not be kept out");
    case StoreLock::State::None:
    case StoreLock::State::Held:
      break;
  }
  if (!writableHere(file_)) return readOnly("its file cannot be written here");
  if (!setAsideStrangeSidecars(file_)) {
    logInMemory("a link has the name of one of its files and cannot be moved aside");
    return std::nullopt;
  }
  StoreFileOpening opening = ProgressDatabase::open(file_, values_, ChangeLog::kBlocks);
  logUnreadable(opening.unreadable);
  switch (opening.health) {
    case ProgressDatabase::Health::Usable:
      makePrivate(file_);
      return std::move(opening.database);
    case ProgressDatabase::Health::Refused:
      logInMemory("{}", opening.refusal);
      return std::nullopt;
    case ProgressDatabase::Health::Damaged:
      return recoverDamagedFile();
  }
  return std::nullopt;
}

// A start cut short between setting a damaged file aside and renaming its replacement leaves the
// replacement, holding what was salvaged, under its scratch name: it takes the file's place now.
std::optional<ProgressDatabase> StoreOpening::takeUpFinishedReplacement() {
  const fs::path replacement = ProgressDatabase::replacementName(file_);
  if (installReplacement(replacement, file_) == Replacement::Done) return openNewFile();
  ProgressDatabase::peek(replacement, values_);
  logInMemory("the new file an interrupted start left cannot take its place");
  return std::nullopt;
}

// Journals without their database would be played into the new database.
std::optional<ProgressDatabase> StoreOpening::setLeftoverJournalsAside() {
  if (ProgressDatabase::replace(file_, {}) != Replacement::Done) {
    logInMemory("journal files without their database cannot be set aside");
    return std::nullopt;
  }
  logQuietly("progress store: journal files without their database have been set aside");
  return openNewFile();
}

std::optional<ProgressDatabase> StoreOpening::startFreshFile() {
  if (ProgressDatabase::replace(file_, {}) != Replacement::Done) {
    logInMemory("its file cannot be created");
    return std::nullopt;
  }
  return openNewFile();
}

// Checks the path, takes the start's gate, then opens the file, replaces a damaged one or starts
// a new one; loads every row it can into the values. Nothing when the run has to play from memory.
// A path that is refused is left exactly as it is, with nothing made beside it.
std::optional<ProgressDatabase> StoreOpening::open() {
  if (file_.empty()) {
    logInMemory("no place was given for its file");
    return std::nullopt;
  }
  switch (whatIsAt(file_)) {
    case NameHolds::Link:
      logInMemory("its path is a link, and the store never follows links");
      return std::nullopt;
    case NameHolds::Other:
      logInMemory("its path holds a folder or something else that is not a file");
      return std::nullopt;
    case NameHolds::Nothing:
    case NameHolds::File:
      break;
  }
  if (!createPrivateDirectories(file_.parent_path())) {
    logInMemory("its folder cannot be created");
    return std::nullopt;
  }
  // A folder that cannot hold the gate (a read-only one) has the file's own lock decide.
  gate_ = StoreLock::gate(file_);
  if (gate_.state() == StoreLock::State::HeldElsewhere) return readOnly("another copy of the game is using its file");
  if (nameTaken(file_)) return openExistingFile();
  if (ProgressDatabase::isFinishedReplacement(ProgressDatabase::replacementName(file_))) {
    return takeUpFinishedReplacement();
  }
  if (hasSidecars(file_)) return setLeftoverJournalsAside();
  return startFreshFile();
}

}  // namespace

SqliteProgressStore::SqliteProgressStore(const fs::path& file) {
  try {
    std::optional<ProgressDatabase> database = StoreOpening(file, values_, gate_, fileLock_).open();
    if (database) {
      writer_ = std::make_unique<Writer>(std::move(*database));
      values_.noteChanges();  // what was read is on disk already; from here on, changes go to the writer
    }
  } catch (...) {
    // Whatever went wrong, the game starts, with what was read so far.
    writer_.reset();
    logInMemory("it could not be started");
  }
}

SqliteProgressStore::~SqliteProgressStore() {
  if (!writer_) return;
  try {
    // The game is closing: what the last frame wrote is the end of that frame.
    if (values_.hasNotes()) endFrame();
    writer_->flush();
  } catch (...) {
    logQuietly("progress store: closing could not wait for the last changes to be saved");
  }
}

bool SqliteProgressStore::persistent() const noexcept { return writer_ != nullptr && !writer_->stopped(); }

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

// A change is noted in the map itself, for the writer to take at the end of the frame.
void SqliteProgressStore::setString(std::string_view key, std::string_view value) { values_.setString(key, value); }

void SqliteProgressStore::setInt(std::string_view key, std::int32_t value) { values_.setInt(key, value); }

void SqliteProgressStore::setFloat(std::string_view key, float value) { values_.setFloat(key, value); }

void SqliteProgressStore::endFrame() {
  ++endedFrames_;
  if (!writer_) return;
  try {
    writer_->handOver(values_, endedFrames_);
  } catch (...) {
    writer_->stop();
  }
}

void SqliteProgressStore::flush() {
  if (!writer_) return;
  try {
    writer_->flush();
  } catch (...) {
    writer_->stop();
  }
}

std::uint64_t SqliteProgressStore::committedFrames() const noexcept {
  return writer_ ? writer_->committedFrames() : 0;
}

std::uint64_t SqliteProgressStore::commits() const noexcept { return writer_ ? writer_->commits() : 0; }

}  // namespace platform
