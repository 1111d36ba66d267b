#include "engine/log.hpp"

#include <cstdio>
#include <mutex>
#include <string>

namespace engine {
namespace {

// The store's writer thread may log too, so the sink is guarded.
std::mutex& sinkMutex() {
  static std::mutex mutex;
  return mutex;
}

LogSink& currentSink() {
  static LogSink sink = standardErrorSink();
  return sink;
}

}  // namespace

LogSink standardErrorSink() {
  return [](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  };
}

void debugLog(std::string_view line) {
  std::lock_guard lock(sinkMutex());
  if (currentSink()) currentSink()(line);
}

LogSink setLogSink(LogSink sink) {
  std::lock_guard lock(sinkMutex());
  LogSink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

}  // namespace engine
