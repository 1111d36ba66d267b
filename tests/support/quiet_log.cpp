/*
 * Collects engine log lines in one shared buffer that tests can search. A static initialiser
 * registers an environment, which installs the sink, and a listener, which empties the buffer as
 * each test starts. The sink, the clearing and `logged` take the same mutex, so lines may arrive
 * from other threads.
 */
#include "tests/support/quiet_log.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

#include "engine/log.hpp"

namespace support {
namespace {

struct Capture {
  std::mutex mutex;
  std::vector<std::string> lines;
  bool echo = false;
};

Capture& capture() {
  // Built on first use, so it exists for whichever caller comes first.
  static Capture instance;
  return instance;
}

// Installs the capturing sink for the whole test program and clears it before every test.
class QuietLogEnvironment final : public ::testing::Environment {
public:
  void SetUp() override {
    const char* echo = std::getenv("TWEEKO_TEST_LOG");
    capture().echo = echo && std::string_view(echo) == "1";
    engine::setLogSink([](std::string_view line) {
      std::lock_guard lock(capture().mutex);
      capture().lines.emplace_back(line);
      if (capture().echo) engine::standardErrorSink()(line);
    });
  }
};

class ClearPerTest final : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { clearLoggedLines(); }
};

[[maybe_unused]] const bool registered = [] {
  ::testing::AddGlobalTestEnvironment(new QuietLogEnvironment);  // gtest takes ownership
  ::testing::UnitTest::GetInstance()->listeners().Append(new ClearPerTest);
  return true;
}();

}  // namespace

// Hands out the live buffer: later lines and the next clear change what the caller sees.
const std::vector<std::string>& loggedLines() { return capture().lines; }

void clearLoggedLines() {
  std::lock_guard lock(capture().mutex);
  capture().lines.clear();
}

bool logged(std::string_view fragment) {
  std::lock_guard lock(capture().mutex);
  for (const std::string& line : capture().lines) {
    if (line.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace support
