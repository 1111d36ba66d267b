#pragma once

#include "engine/behaviour.hpp"
#include "engine/camera.hpp"
#include "engine/handle.hpp"

namespace motion {

// Keeps its object turned toward the camera about the vertical axis only, so a flat picture faces
// the viewer without ever tilting toward a camera above or below it.
class CameraFacing final : public engine::Behaviour {
public:
  engine::Handle<engine::Camera> cameraToLookAt;

protected:
  void onCreate() override;
  void onUpdate() override;
};

}  // namespace motion
