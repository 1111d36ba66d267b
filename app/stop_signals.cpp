#include "app/stop_signals.hpp"

#include <csignal>

namespace app {
namespace {

volatile std::sig_atomic_t stopAsked = 0;

extern "C" void askToStop(int /*signal*/) { stopAsked = 1; }

}  // namespace

void catchStopSignals() {
  struct sigaction action {};
  action.sa_handler = askToStop;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait in the frame loop returns early and sees the request.
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool stopSignalled() { return stopAsked != 0; }

}  // namespace app
