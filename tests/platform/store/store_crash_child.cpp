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
//   store_crash_child show PATH       opens the store, plays one frame writing "probe", closes; prints
//                                      "persistent 0|1", "frame N" (crash_frames::frameHeld, -1 when
//                                      its keys disagree), "log LINE" for each line logged, "done"
//   store_crash_child unprivileged …  drops to the user nobody when started as root (so that
//                                      permissions count), then runs the mode that follows
//   store_crash_child read-only-mount DIR …
//   store_crash_child small-disk DIR KB …
//                                      in a mount namespace of its own, DIR becomes read-only (or a
//                                      fresh file system of KB kilobytes), then the mode that follows
//                                      runs; prints "skip REASON" when no such namespace can be had
//   store_crash_child first-launch PATH
//                                      plays what a first launch writes, one frame per step, closes,
//                                      opens the store again and prints "key KEY VALUE" for each key
//                                      it finds, "changes SIZE|none" for its log of changes, then "done"
//   store_crash_child crowded PATH    saves while a filler file takes every byte left on the disk, then
//                                      once it is gone; prints "crowded C of E" and "freed C of E"
//                                      (frames committed of frames ended), then "key KEY" for each
//                                      key a new start finds, then "done"
//   store_crash_child check PATH       opens the store as the game does and prints what it found
//                                      ("log …", "quick_check …", "rows N", "frame N", "key INDEX FINGERPRINT",
//                                      then "done"); waits to be killed, so that nothing it does on
//                                      closing hides what the next start meets

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <grp.h>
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

int runShow(const char* path) {
  std::mutex mutex;
  std::vector<std::string> lines;
  int persistent = 0;
  std::int64_t frame = -1;
  {
    const engine::ScopedLogSink capture([&](std::string_view line) {
      const std::lock_guard lock(mutex);
      lines.emplace_back(line);
    });
    platform::SqliteProgressStore store(path);
    persistent = store.persistent() ? 1 : 0;
    frame = crash_frames::frameHeld(store).value_or(-1);
    store.setString("probe", "YES");
    store.endFrame();
  }
  say("persistent " + std::to_string(persistent));
  say("frame " + std::to_string(frame));
  for (const std::string& line : lines) say("log " + line);
  say("done");
  return 0;
}

// The keys a first launch writes, frame by frame: the gate answered, the intro's integers, a
// character picked, an episode chosen, a first item tapped, then kTaps taps more.
constexpr std::int32_t kTaps = 300;

int runFirstLaunch(const char* path) {
  const std::vector<std::pair<std::string, std::string>> frames[] = {
      {{"SomeThingHappend", "NO"}},
      {{"FirstTime", "YES"}, {"SomeThingHappend", "YES"}},
      {{"PannelNO", "0"}, {"Pannelscreens", "0"}, {"moviescreen", "0"}},
      {{"DL", "Mipa"}, {"VORPNAME", "NONE"}, {"CHARRESET", "YES"}},
      {{"AA", "JP"}, {"SomeThingHappend", "YES"}},
      {{"GOINGHOME", "NO"}, {"CLICKEDOBJ", "Cake"}, {"0", "0"}, {"ZERO", "YES"}, {"Shuffleing", "YES"}},
  };
  {
    platform::SqliteProgressStore store(path);
    for (const auto& frame : frames) {
      for (const auto& [key, value] : frame) {
        if (value == "0") {
          store.setInt(key, 0);
        } else {
          store.setString(key, value);
        }
      }
      store.endFrame();
    }
    // Then a child tapping away: the same few keys over and over, a commit every frame.
    constexpr std::array<const char*, 6> kItems{"Cake", "Fork", "Gift", "Spoon", "Hat", "Car"};
    for (std::int32_t tap = 1; tap <= kTaps; ++tap) {
      store.setString("CLICKEDOBJ", kItems[static_cast<std::size_t>(tap) % kItems.size()]);
      store.setInt("0", tap);
      store.endFrame();
    }
  }
  const platform::SqliteProgressStore again(path);
  for (const auto& frame : frames) {
    for (const auto& [key, value] : frame) {
      if (again.hasKey(key)) {
        say("key " + key + " " + (value == "0" ? std::to_string(again.getInt(key, 1)) : again.getString(key)));
      }
    }
  }
  std::error_code error;
  const std::uintmax_t log = std::filesystem::file_size(std::string(path) + "-changes", error);
  say(error ? "changes none" : "changes " + std::to_string(log));
  say("done");
  return 0;
}

int skip(const std::string& why) {
  say("skip " + why);
  return 0;
}

// Fills what is left of the disk with one file; true once a write has found no room.
bool fillDisk(const std::string& filler) {
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  const bool full = errno == ENOSPC;
  ::close(fd);
  return full;
}

int runCrowded(const char* path) {
  constexpr int kFrames = 40;
  const std::string filler = std::string(path) + ".filler";
  {
    platform::SqliteProgressStore store(path);
    store.setString("before", "YES");
    store.endFrame();
    store.flush();
    if (!fillDisk(filler)) return skip("the disk cannot be filled");
    for (int frame = 1; frame <= kFrames; ++frame) {
      store.setString("crowded." + std::to_string(frame), std::string(9000, static_cast<char>('a' + frame % 26)));
      store.endFrame();
      store.flush();
    }
    say("crowded " + std::to_string(store.committedFrames()) + " of " + std::to_string(store.endedFrames()));
    std::filesystem::remove(filler);
    store.setString("after", "YES");
    store.endFrame();
    store.flush();
    say("freed " + std::to_string(store.committedFrames()) + " of " + std::to_string(store.endedFrames()));
  }
  const platform::SqliteProgressStore again(path);
  for (const std::string key : {"before", "after"}) {
    if (again.hasKey(key)) say("key " + key);
  }
  for (int frame = 1; frame <= kFrames; ++frame) {
    const std::string key = "crowded." + std::to_string(frame);
    if (again.hasKey(key)) say("key " + key);
  }
  say("done");
  return 0;
}

int runMode(int argc, char** argv);

bool writeTo(const char* file, const std::string& text) {
  const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return written;
}

// A mount namespace of this process's own, so that nothing it mounts is seen outside it or
// outlives it. As root that is all; otherwise a user namespace comes first, this user its root.
bool ownMountNamespace() {
  if (::geteuid() == 0) {
    if (::unshare(CLONE_NEWNS) != 0) return false;
  } else {
    const std::string uid = std::to_string(::geteuid());
    const std::string gid = std::to_string(::getegid());
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !writeTo("/proc/self/setgroups", "deny") ||
        !writeTo("/proc/self/uid_map", "0 " + uid + " 1") || !writeTo("/proc/self/gid_map", "0 " + gid + " 1")) {
      return false;
    }
  }
  return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

int runReadOnlyMount(const char* dir, int argc, char** argv) {
  if (!ownMountNamespace()) return skip("no mount namespace can be had here");
  if (::mount(dir, dir, nullptr, MS_BIND, nullptr) != 0 ||
      ::mount(nullptr, dir, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
    return skip("the folder cannot be made read-only here");
  }
  return runMode(argc, argv);
}

int runSmallDisk(const char* dir, const char* kilobytes, int argc, char** argv) {
  if (!ownMountNamespace()) return skip("no mount namespace can be had here");
  const std::string options = std::string("size=") + kilobytes + "k,mode=0700";
  if (::mount("tweeko-small-disk", dir, "tmpfs", 0, options.c_str()) != 0) return skip("no small file system can be mounted here");
  return runMode(argc, argv);
}

int runUnprivileged(int argc, char** argv) {
  constexpr uid_t kNobody = 65534;
  if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
    return skip("cannot become an unprivileged user");
  }
  return runMode(argc, argv);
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

// argv[0] is the mode's name, its arguments after it.
int runMode(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string_view mode = argv[0];
  if (mode == "random" && argc == 4) return runRandomFrames(argv[1], std::stoull(argv[2]), std::stoll(argv[3]));
  if (mode == "unprivileged") return runUnprivileged(argc - 1, argv + 1);
  if (mode == "read-only-mount") return runReadOnlyMount(argv[1], argc - 2, argv + 2);
  if (mode == "small-disk" && argc >= 3) return runSmallDisk(argv[1], argv[2], argc - 3, argv + 3);
  if (argc != 2) return 2;
  if (mode == "check") return runCheck(argv[1]);
  if (mode == "stepped") return runStepped(argv[1]);
  if (mode == "show") return runShow(argv[1]);
  if (mode == "first-launch") return runFirstLaunch(argv[1]);
  if (mode == "crowded") return runCrowded(argv[1]);
  if (mode == "frames") return runFrames(argv[1]);
  if (mode == "unfinished") return runUnfinished(argv[1]);
  if (mode == "disk-full") return runDiskFull(argv[1]);
  return 2;
}

}  // namespace

int main(int argc, char** argv) { return runMode(argc - 1, argv + 1); }
