#include "engine/routine.hpp"

#include <exception>
#include <string>

#include "engine/log.hpp"
#include "engine/world.hpp"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  // A routine that throws ends there; the frame goes on.
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& error) {
    debugLog(std::string("routine ended by an error: ") + error.what());
  } catch (...) {
    debugLog("routine ended by an unknown error");
  }
}

namespace detail {
double routineNow(const World& world) { return world.time().time; }
std::uint64_t routineFrame(const World& world) { return world.time().frameCount; }
}  // namespace detail

}  // namespace engine
