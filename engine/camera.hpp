#pragma once

#include "engine/behaviour.hpp"
#include "engine/math.hpp"

namespace engine {

class World;

// The logical screen: 1920 x 1080 pixels, origin at the bottom-left corner, y up. A frontend
// maps its window onto it; input arrives and the user interface is laid out in these pixels.
inline constexpr Vec2 kScreenSize{1920.0f, 1080.0f};

// An orthographic camera at its object's position, looking down +z (the game's cameras stand at
// z = -10). `orthographicSize` is half the height of the view in world units: the default 5.4
// shows 10.8 units over the 1080 pixels of the screen, 100 pixels per world unit, and 19.2 units
// across. The camera's rotation and scale are not used: the game's cameras only move.
class Camera final : public Behaviour {
public:
  static constexpr float kDefaultOrthographicSize = 5.4f;
  static constexpr const char* kMainCameraTag = "MainCamera";

  Camera() = default;
  explicit Camera(float orthographicSize) { setOrthographicSize(orthographicSize); }

  [[nodiscard]] float orthographicSize() const { return orthographicSize_; }
  // A size that is not positive keeps the current one, with a debug line.
  void setOrthographicSize(float size);
  [[nodiscard]] float pixelsPerUnit() const { return kScreenSize.y / (2.0f * orthographicSize_); }

  // A screen point on the camera's own plane: world x and y under the pixel, z the camera's z.
  [[nodiscard]] Vec3 screenToWorld(Vec2 screenPixels) const;
  // Where a world point shows on the screen; its depth does not matter to this camera.
  [[nodiscard]] Vec2 worldToScreen(Vec3 world) const;

  // The main camera: the first active, enabled camera (in creation order) whose object is tagged
  // "MainCamera", else the first active, enabled camera; nullptr when there is none.
  [[nodiscard]] static Camera* main(const World& world);

private:
  float orthographicSize_ = kDefaultOrthographicSize;
};

}  // namespace engine
