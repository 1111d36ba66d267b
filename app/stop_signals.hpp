#pragma once

#include <functional>
#include <thread>

namespace app {

// SIGINT and SIGTERM ask the game to stop rather than kill it: the frame loop ends after the
// frame it is in, the progress is committed and the game exits as if the player had closed it.
// While it lives, the two signals are blocked in the thread that made it and in every thread
// started after it (make it first), and a thread of its own waits for them: it notes the request
// and calls `wake`, which rouses a frame loop asleep in a wait that a signal would not cut short.
// A program the game starts (the browser) gets the signals back.
class StopSignals {
public:
  explicit StopSignals(std::function<void()> wake);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

private:
  void waitForSignals();

  std::function<void()> wake_;
  std::jthread watcher_;
};

// Whether one of those signals has arrived.
[[nodiscard]] bool stopSignalled();

}  // namespace app
