#pragma once

#include <functional>
#include <string_view>

namespace engine {

// The game's debug log: plain lines without levels. By default they go to standard error; tests
// silence it (or capture it) through a sink. Nothing in the game reads these lines back, and the
// child never sees them.
using LogSink = std::function<void(std::string_view line)>;

void debugLog(std::string_view line);

// Replaces the sink and returns the previous one. An empty sink drops every line.
LogSink setLogSink(LogSink sink);

// The sink that writes to standard error.
LogSink standardErrorSink();

// Restores the previous sink when it goes out of scope; used by tests that capture lines.
class ScopedLogSink {
public:
  explicit ScopedLogSink(LogSink sink) : previous_(setLogSink(std::move(sink))) {}
  ~ScopedLogSink() { setLogSink(std::move(previous_)); }
  ScopedLogSink(const ScopedLogSink&) = delete;
  ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
  LogSink previous_;
};

}  // namespace engine
