/*
 * Spawns a program with its output and errors joined in one pipe, drains the pipe, then reaps the
 * child for its status and peak memory. Draining comes before waiting, since a child blocked on a
 * full pipe would never exit. A failed pipe or spawn returns early with started false.
 */
#include "bench/child_process.hpp"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>

extern char** environ;

namespace bench {

ChildRun runChild(const std::vector<std::string>& argv, std::string_view marker) {
  ChildRun run;
  // The spawn takes writable char pointers, so they point into this copy, which must not change
  // before then.
  std::vector<std::string> words = argv;
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);

  int ends[2] = {-1, -1};
  if (::pipe(ends) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, ends[0]);
  const auto startedAt = std::chrono::steady_clock::now();
  pid_t child = 0;
  run.started = posix_spawn(&child, pointers[0], &actions, nullptr, pointers.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  std::array<char, 4096> buffer{};
  // End of file comes only once no write end is open, hence the parent's close above.
  for (ssize_t got = 0; (got = ::read(ends[0], buffer.data(), buffer.size())) > 0;) {
    run.output.append(buffer.data(), static_cast<std::size_t>(got));
    // Searching all the output so far finds a marker split across two reads.
    if (run.secondsToMarker < 0 && !marker.empty() && run.output.find(marker) != std::string::npos) {
      run.secondsToMarker = std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt).count();
    }
  }
  ::close(ends[0]);
  if (!run.started) return run;
  int raw = 0;
  rusage usage{};
  // Unlike waitpid, wait4 also gives this child's own resource usage.
  if (::wait4(child, &raw, 0, &usage) == child && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
  run.peakBytes = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024U;  // Linux gives kilobytes
  return run;
}

}  // namespace bench
