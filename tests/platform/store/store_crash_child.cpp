// The program the store's crash and disk-full tests start and kill. It plays the frame loop of the
// game against a real store file and reports what the store says is on disk.
//
//   store_crash_child frames PATH      frames forever, each writing crash_frames::writeFrame; prints
//                                      "committed N" whenever the frames up to N are on disk
//   store_crash_child unfinished PATH  one committed frame, then the writes of a second one that
//                                      never ends; prints "ready" and waits to be killed
//   store_crash_child disk-full PATH   saves while the file may not grow, then again once it may;
//                                      prints one "PHASE committed=C ended=E lines=L reads=ok|bad"
//                                      line per phase
//   store_crash_child random PATH SEED START
//                                      frames START+1, START+2 … of random_frames forever; prints
//                                      "committed N" whenever the frames up to N are on disk
//   store_crash_child stepped PATH    one frame of crash_frames::writeFrame for each "frame" line read,
//                                      flushed; prints "frame F saved S persistent 0|1" (S: the
//                                      highest frame on disk, as far as this copy knows); ends on "close"
//   store_crash_child check PATH       opens the store as the game does and prints what it found
//                                      ("log …", "quick_check …", "rows N", "frame N", "key INDEX FINGERPRINT",
//                                      then "done"); waits to be killed, so that nothing it does on
//                                      closing hides what the next start meets

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/log.hpp"
#include "platform/store/sqlite_handles.hpp"
#include "platform/store/sqlite_progress_store.hpp"
#include "tests/platform/store/crash_frames.hpp"
#include "tests/platform/store/random_frames.hpp"

namespace {

void say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

int runFrames(const char* path) {
  platform::SqliteProgressStore store(path);
  const std::optional<std::int32_t> start = crash_frames::frameHeld(store);
  if (!start) {
    say("inconsistent");
    return 3;
  }
  std::uint64_t reported = 0;
  for (std::int32_t frame = *start + 1;; ++frame) {
    crash_frames::writeFrame(store, frame);
    store.endFrame();
    if (const std::uint64_t committed = store.committedFrames(); committed != reported) {
      reported = committed;
      say("committed " + std::to_string(*start + static_cast<std::int64_t>(committed)));
    }
    // A frame of a fast game: enough for thousands of frames per run, few enough that the float
    // of every frame stays exact.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

int runUnfinished(const char* path) {
  platform::SqliteProgressStore store(path);
  crash_frames::writeFrame(store, 1);
  store.endFrame();
  store.flush();
  crash_frames::writeFrame(store, 2);
  say("ready");
  while (true) std::this_thread::sleep_for(std::chrono::hours(1));
}

// The per-process file size limit makes every write past the first byte of a file fail, as a full
// disk does; SIGXFSZ would kill the process instead.
void limitFileSize(bool full) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = full ? 1 : limit.rlim_max;
  setrlimit(RLIMIT_FSIZE, &limit);
}

struct DiskFull {
  explicit DiskFull(platform::SqliteProgressStore& saving) : store(saving) {}

  platform::SqliteProgressStore& store;
  std::mutex mutex;
  std::size_t lines = 0;
  std::int32_t frame = 0;

  // One frame writing a big value under a key of its own and the shared counter.
  void frameOfWrites() {
    ++frame;
    store.setString("big." + std::to_string(frame), crash_frames::bigValue(frame));
    store.setInt("counter", frame);
    store.endFrame();
    store.flush();
  }

  [[nodiscard]] bool readsSeeEveryFrame() const {
    for (std::int32_t f = 1; f <= frame; ++f) {
      if (!store.stringEquals("big." + std::to_string(f), crash_frames::bigValue(f))) return false;
    }
    return store.getInt("counter") == frame;
  }

  void report(std::string_view phase) {
    const std::lock_guard lock(mutex);
    say(std::string(phase) + " committed=" + std::to_string(store.committedFrames()) +
        " ended=" + std::to_string(store.endedFrames()) + " lines=" + std::to_string(lines) +
        " reads=" + (readsSeeEveryFrame() ? "ok" : "bad"));
  }
};

int runDiskFull(const char* path) {
  std::signal(SIGXFSZ, SIG_IGN);
  platform::SqliteProgressStore store(path);
  DiskFull run(store);
  const engine::ScopedLogSink count([&run](std::string_view) {
    const std::lock_guard lock(run.mutex);
    ++run.lines;
  });

  run.frameOfWrites();
  run.report("saved");
  limitFileSize(true);
  for (int i = 0; i < 3; ++i) run.frameOfWrites();
  run.report("full");
  limitFileSize(false);
  run.frameOfWrites();
  run.report("freed");
  limitFileSize(true);
  run.frameOfWrites();
  run.report("full-again");
  limitFileSize(false);
  run.frameOfWrites();
  run.report("freed-again");
  return 0;
}

int runRandomFrames(const char* path, std::uint64_t seed, std::int64_t start) {
  platform::SqliteProgressStore store(path);
  if (store.getInt(random_frames::kFrameKey) != start) {
    say("inconsistent");
    return 3;
  }
  std::uint64_t reported = 0;
  for (std::int64_t frame = start + 1;; ++frame) {
    random_frames::writeFrame(store, seed, frame);
    store.endFrame();
    if (const std::uint64_t committed = store.committedFrames(); committed != reported) {
      reported = committed;
      say("committed " + std::to_string(start + static_cast<std::int64_t>(committed)));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

int runStepped(const char* path) {
  platform::SqliteProgressStore store(path);
  const std::optional<std::int32_t> start = crash_frames::frameHeld(store);
  if (!start) {
    say("inconsistent");
    return 3;
  }
  std::int32_t frame = *start;
  char line[64];
  while (std::fgets(line, sizeof line, stdin) != nullptr && std::string_view(line) == "frame\n") {
    crash_frames::writeFrame(store, ++frame);
    store.endFrame();
    store.flush();
    const auto saved = *start + static_cast<std::int64_t>(store.committedFrames());
    say("frame " + std::to_string(frame) + " saved " + std::to_string(saved) + " persistent " +
        (store.persistent() ? "1" : "0"));
  }
  return 0;
}

int runCheck(const char* path) {
  std::mutex mutex;
  std::vector<std::string> lines;
  const engine::ScopedLogSink capture([&](std::string_view line) {
    const std::lock_guard lock(mutex);
    lines.emplace_back(line);
  });
  const platform::SqliteProgressStore store(path);
  {
    const std::lock_guard lock(mutex);
    for (const std::string& line : lines) say("log " + line);
  }
  // A second connection, as a reader beside the store's own: its closing folds nothing into the file.
  const platform::sqlite::Database db = platform::sqlite::open(path, SQLITE_OPEN_READONLY);
  const auto check = db ? platform::sqlite::queryText(db.get(), "PRAGMA quick_check") : std::nullopt;
  const auto rows = db ? platform::sqlite::queryText(db.get(), "SELECT count(*) FROM progress") : std::nullopt;
  say("quick_check " + check.value_or("(none)"));
  say("rows " + rows.value_or("(none)"));
  say("frame " + std::to_string(store.getInt(random_frames::kFrameKey)));
  const engine::StoreMap held = random_frames::heldKeys(store);
  std::vector<std::string> keys = random_frames::keyPool();
  keys.emplace_back(random_frames::kFrameKey);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (const engine::StoreValue* value = held.find(keys[i])) {
      say("key " + std::to_string(i) + " " + std::to_string(random_frames::fingerprint(*value)));
    }
  }
  say("done");
  while (true) std::this_thread::sleep_for(std::chrono::hours(1));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string_view(argv[1]) == "random") {
    return runRandomFrames(argv[2], std::stoull(argv[3]), std::stoll(argv[4]));
  }
  if (argc != 3) return 2;
  const std::string_view mode = argv[1];
  if (mode == "check") return runCheck(argv[2]);
  if (mode == "stepped") return runStepped(argv[2]);
  if (mode == "frames") return runFrames(argv[2]);
  if (mode == "unfinished") return runUnfinished(argv[2]);
  if (mode == "disk-full") return runDiskFull(argv[2]);
  return 2;
}
