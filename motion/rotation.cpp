/*
 * Turns the object in proportion to frame time: 0.1 s gives −6 degrees.
 */
#include "motion/rotation.hpp"

#include "engine/game_object.hpp"
#include "engine/game_time.hpp"

namespace motion {

void Rotation::onUpdate() { transform().rotateZ(kDegreesPerSecond * time().deltaTime); }

}  // namespace motion
