#include "app/stop_signals.hpp"

#include <pthread.h>

#include <atomic>
#include <csignal>

namespace app {
namespace {

std::atomic<bool> stopAsked{false};

sigset_t stopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

// A program the game starts (the browser, for a parents' link) must not inherit the blocked
// signals: a forked child takes them back before it runs anything.
extern "C" void unblockInChild() {
  const sigset_t set = stopSignalSet();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace

StopSignals::StopSignals(std::function<void()> wake) : wake_(std::move(wake)) {
  [[maybe_unused]] static const bool childrenUnblock = pthread_atfork(nullptr, nullptr, unblockInChild) == 0;
  const sigset_t set = stopSignalSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  watcher_ = std::jthread([this] { waitForSignals(); });
}

StopSignals::~StopSignals() {
  // The watcher waits in sigwait; a signal sent to it alone ends the wait, and the stop asked of
  // the thread tells it to go.
  watcher_.request_stop();
  pthread_kill(watcher_.native_handle(), SIGTERM);
}

void StopSignals::waitForSignals() {
  const sigset_t set = stopSignalSet();
  for (;;) {
    int signal = 0;
    if (sigwait(&set, &signal) != 0) continue;
    if (watcher_.get_stop_token().stop_requested()) return;
    stopAsked = true;
    if (wake_) wake_();
  }
}

bool stopSignalled() { return stopAsked; }

}  // namespace app
