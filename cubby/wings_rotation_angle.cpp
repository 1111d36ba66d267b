/*
 * Overwrites position and local scale with Kiv's values, z becoming 0 in both.
 */
#include "cubby/wings_rotation_angle.hpp"

#include "engine/game_object.hpp"

namespace cubby {

void WingsRotationAngle::onCreate() {
  transform().setPosition({KivPosition.x, KivPosition.y, 0.0f});
  transform().setLocalScale({KivScale.x, KivScale.y, 0.0f});
}

}  // namespace cubby
