#pragma once

#include <exception>
#include <string_view>

namespace engine {

// Writes the one debug line for an error that ended `what`; call it from inside a catch block.
void logCurrentError(std::string_view what) noexcept;

// Runs one piece of game code (a hook, a timed call, a listener, a scene builder). An error it
// throws is logged in one line and ends that piece only: no error crosses the frame loop.
template <class F>
void runGuarded(std::string_view what, F&& body) noexcept {
  try {
    body();
  } catch (...) {
    logCurrentError(what);
  }
}

}  // namespace engine
