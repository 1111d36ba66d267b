/*
 * Converts between screen pixels and world units by measuring from the screen centre, which shows
 * the camera's position, and picks the camera to view the world through.
 */
#include "engine/camera.hpp"

#include <cmath>
#include <string>

#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"

namespace engine {

void Camera::setOrthographicSize(float size) {
  // Written as a negation so that NaN fails too; pixelsPerUnit divides by this value.
  if (!(size > 0.0f) || !std::isfinite(size)) {
    debugLog("a camera's size must be positive; keeping " + std::to_string(orthographicSize_));
    return;
  }
  orthographicSize_ = size;
}

// With size 5.4 and the camera at x = 2, pixel x 1060 is 100 right of the centre, or 1 unit,
// giving world x 3.
Vec3 Camera::screenToWorld(Vec2 screenPixels) const {
  const Vec3 eye = transform().position();
  const float unitsPerPixel = 1.0f / pixelsPerUnit();
  const Vec2 fromCentre = screenPixels - kScreenSize * 0.5f;
  return {eye.x + fromCentre.x * unitsPerPixel, eye.y + fromCentre.y * unitsPerPixel, eye.z};
}

Vec2 Camera::worldToScreen(Vec3 world) const {
  const Vec3 eye = transform().position();
  const Vec2 fromEye{world.x - eye.x, world.y - eye.y};
  return kScreenSize * 0.5f + fromEye * pixelsPerUnit();
}

Camera* Camera::main(const World& world) {
  Camera* firstActive = nullptr;
  for (Camera* camera : world.cameras()) {
    const GameObject& object = camera->gameObject();
    if (object.pendingDestroy() || !camera->isActiveAndEnabled()) continue;
    if (object.tag() == kMainCameraTag) return camera;
    // Remembered only as a fallback, since a tagged camera may still follow.
    if (!firstActive) firstActive = camera;
  }
  return firstActive;
}

}  // namespace engine
