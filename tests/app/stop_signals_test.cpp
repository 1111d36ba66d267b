// SIGTERM and SIGINT as the game takes them: noted, and the frame loop woken. Each case runs in a
// child process of its own, since a noted stop lasts for the rest of a process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "app/stop_signals.hpp"

namespace {

// Whether `check` comes true within two seconds.
template <class Check>
bool soon(Check check) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!check()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

void stopBySignal(int signal) {
  std::atomic<bool> woken{false};
  const app::StopSignals signals([&woken] { woken = true; });
  if (app::stopSignalled()) std::_Exit(2);
  ::kill(::getpid(), signal);
  std::_Exit(soon([&] { return woken.load() && app::stopSignalled(); }) ? 0 : 1);
}

TEST(StopSignalsDeathTest, EitherSignalIsNotedAndWakesTheLoopInsteadOfEndingTheProgram) {
  EXPECT_EXIT(stopBySignal(SIGTERM), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(stopBySignal(SIGINT), testing::ExitedWithCode(0), "");
}

void startAProgram() {
  const app::StopSignals signals({});
  const pid_t child = ::fork();
  if (child == 0) {
    sigset_t blocked;
    pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    std::_Exit(sigismember(&blocked, SIGTERM) || sigismember(&blocked, SIGINT) ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  std::_Exit(WIFEXITED(status) ? WEXITSTATUS(status) : 3);
}

TEST(StopSignalsDeathTest, AProgramTheGameStartsGetsTheSignalsBack) {
  EXPECT_EXIT(startAProgram(), testing::ExitedWithCode(0), "");
}

}  // namespace
