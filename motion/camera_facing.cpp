#include "motion/camera_facing.hpp"

#include <fmt/format.h>

#include "engine/game_object.hpp"
#include "engine/log.hpp"

namespace motion {

void CameraFacing::onCreate() {
  engine::Camera* camera = engine::Camera::main(world());
  cameraToLookAt = camera ? engine::Handle<engine::Camera>(camera->handle().id()) : engine::Handle<engine::Camera>();
  if (!camera) engine::debugLog(fmt::format("{} finds no main camera to face", gameObject().name()));
}

void CameraFacing::onUpdate() {
  const engine::Camera* camera = cameraToLookAt.get();
  if (!camera) return;
  const engine::Vec3 eye = camera->transform().position();
  // The camera seen at the object's own height: the turn stays about the vertical axis.
  transform().lookAt({eye.x, transform().position().y, eye.z});
}

}  // namespace motion
