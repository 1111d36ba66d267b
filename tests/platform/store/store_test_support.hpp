#pragma once

// What the progress-store tests share: a fresh folder per test, a capture of the debug log, raw
// looks at the database file, and child programs that a test starts and kills.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.hpp"
#include "platform/store/sqlite_handles.hpp"

extern char** environ;  // NOLINT: the process environment, handed to the children

namespace store_test {

namespace fs = std::filesystem;

// A folder of its own for one test, removed with everything in it afterwards.
class TempDir {
public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "tweeko-store-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  [[nodiscard]] const fs::path& path() const { return path_; }
  [[nodiscard]] fs::path operator/(std::string_view name) const { return path_ / name; }

private:
  fs::path path_;
};

// Collects the debug lines logged while it lives; the store's writer thread logs too.
class LogCapture {
public:
  LogCapture()
      : scope_([this](std::string_view line) {
          const std::lock_guard lock(mutex_);
          lines_.emplace_back(line);
        }) {}

  [[nodiscard]] std::vector<std::string> lines() const {
    const std::lock_guard lock(mutex_);
    return lines_;
  }

private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  engine::ScopedLogSink scope_;
};

inline std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Files in the folder whose name starts with `prefix`, sorted.
inline std::vector<fs::path> filesStartingWith(const fs::path& dir, std::string_view prefix) {
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Every name in the folder with what it holds: a file's bytes, a link's target, or a folder mark.
// The store's lock file is left out: it holds nothing and stays.
using FolderContents = std::map<std::string, std::string>;

inline FolderContents folderContents(const fs::path& dir) {
  FolderContents contents;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".lock")) continue;
    if (entry.is_symlink()) {
      contents[name] = "link to " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      contents[name] = "folder";
    } else {
      contents[name] = readFile(entry.path());
    }
  }
  return contents;
}

inline unsigned modeOf(const fs::path& path) {
  return static_cast<unsigned>(fs::status(path).permissions()) & 0777u;
}

// Fixed SQL run on the file through a connection of the test's own: the first column of the
// first row, or nothing when there is no row or the file cannot be opened.
inline std::optional<std::string> querySql(const fs::path& file, const char* sql) {
  const platform::sqlite::Database db = platform::sqlite::open(file, SQLITE_OPEN_READWRITE);
  return db ? platform::sqlite::queryText(db.get(), sql) : std::nullopt;
}

inline bool runSql(const fs::path& file, const char* sql) {
  const platform::sqlite::Database db = platform::sqlite::open(file, SQLITE_OPEN_READWRITE);
  return db && platform::sqlite::execute(db.get(), sql) == SQLITE_OK;
}

// The same on a database it makes when there is none, as another program would.
inline bool makeDatabase(const fs::path& file, const char* sql) {
  const platform::sqlite::Database db = platform::sqlite::open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  return db && platform::sqlite::execute(db.get(), sql) == SQLITE_OK;
}

// A child program started with its standard input and output on pipes, written and read line by
// line; killed and reaped when the test lets go of it. Started by spawning, never by a bare fork, so that the
// sanitizers of the test program stay out of the child.
class ChildProcess {
public:
  explicit ChildProcess(std::vector<std::string> args) {
    int fds[2];
    int input[2];
    if (::pipe2(fds, O_CLOEXEC) != 0 || ::pipe2(input, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "pipe failed";
      return;
    }
    readEnd_ = fds[0];
    writeEnd_ = input[1];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      ADD_FAILURE() << "cannot start " << args[0];
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    ::close(input[0]);
  }

  ~ChildProcess() {
    kill();
    if (readEnd_ >= 0) ::close(readEnd_);
    if (writeEnd_ >= 0) ::close(writeEnd_);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next whole line, or nothing once the deadline has passed or the child's output ended.
  std::optional<std::string> readLine(std::chrono::steady_clock::time_point deadline) {
    while (true) {
      if (const std::size_t end = buffer_.find('\n'); end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      if (ended_) return std::nullopt;
      using std::chrono::milliseconds;
      const auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() < 0) return std::nullopt;
      pollfd waiting{readEnd_, POLLIN, 0};
      if (::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) continue;
      char chunk[4096];
      const ssize_t got = ::read(readEnd_, chunk, sizeof chunk);
      if (got <= 0) {
        ended_ = true;
      } else {
        buffer_.append(chunk, static_cast<std::size_t>(got));
      }
    }
  }

  // Sends a line to the child's standard input.
  void send(std::string_view line) {
    const std::string text = std::string(line) + "\n";
    if (::write(writeEnd_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) ADD_FAILURE() << "cannot write to the child";
  }

  // Kills the child (if it still runs) and waits for it; its exit status as waitpid gives it.
  int kill() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      return wait();
    }
    return status_;
  }

  // Waits for the child to end by itself.
  int wait() {
    if (pid_ > 0) {
      ::waitpid(pid_, &status_, 0);
      pid_ = -1;
    }
    return status_;
  }

private:
  pid_t pid_ = -1;
  int readEnd_ = -1;
  int writeEnd_ = -1;
  int status_ = 0;
  std::string buffer_;
  bool ended_ = false;
};

inline std::string childProgram() { return TWEEKO_STORE_CRASH_CHILD; }

}  // namespace store_test
