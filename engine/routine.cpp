#include "engine/routine.hpp"

#include "engine/guarded.hpp"
#include "engine/world.hpp"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  // A routine that throws ends there; the frame goes on.
  logCurrentError("routine");
}

namespace detail {
double routineNow(const World& world) { return world.time().time; }
std::uint64_t routineFrame(const World& world) { return world.time().frameCount; }
}  // namespace detail

}  // namespace engine
