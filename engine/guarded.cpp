#include "engine/guarded.hpp"

#include <string>

#include "engine/log.hpp"

namespace engine {

void logCurrentError(std::string_view what) noexcept {
  try {
    std::string line(what);
    try {
      throw;
    } catch (const std::exception& error) {
      line += " failed: ";
      line += error.what();
    } catch (...) {
      line += " failed with an unknown error";
    }
    debugLog(line);
  } catch (...) {
    // Out of memory while logging: the line is lost, the game goes on.
  }
}

}  // namespace engine
