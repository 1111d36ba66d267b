#include "engine/input.hpp"

namespace engine {

void Input::beginFrame(World&) {}

}  // namespace engine
