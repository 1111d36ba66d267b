#include "engine/tween.hpp"

namespace engine {

void Tweens::advance(World&, float) {}

}  // namespace engine
