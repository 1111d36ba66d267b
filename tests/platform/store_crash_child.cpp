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

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "engine/log.hpp"
#include "platform/sqlite_progress_store.hpp"
#include "tests/platform/crash_frames.hpp"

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string_view mode = argv[1];
  if (mode == "frames") return runFrames(argv[2]);
  if (mode == "unfinished") return runUnfinished(argv[2]);
  if (mode == "disk-full") return runDiskFull(argv[2]);
  return 2;
}
