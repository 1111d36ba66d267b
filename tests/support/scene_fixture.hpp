#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/camera.hpp"
#include "engine/device.hpp"
#include "engine/game_object.hpp"
#include "engine/input.hpp"
#include "engine/memory_progress_store.hpp"
#include "engine/world.hpp"
#include "tests/support/quiet_log.hpp"

namespace support {

// The fixture every behaviour test builds on: a world with an in-memory store and a recording
// device, stepped at a fixed 60 Hz frame.
class SceneFixture : public ::testing::Test {
protected:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;
  static constexpr std::uint64_t kSeed = 1234;

  engine::MemoryProgressStore store;
  engine::RecordingDevice device;
  engine::World world{engine::WorldServices{&store, &device, nullptr, kSeed}};

  // A new object; it joins the scene at the next settle or frame.
  engine::GameObject& make(std::string name, engine::GameObject* parent = nullptr) {
    return world.createObject(std::move(name), parent);
  }
  void settle() { world.settle(); }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kFrameSeconds);
  }
  // Steps as many whole frames as `seconds` of real time take.
  void advance(float seconds) { step(static_cast<int>(std::lround(seconds / kFrameSeconds))); }

  // ---- Input: each of these queues what a child's finger or the mouse does, then steps a frame.

  // The scene's main camera, created (at z = -10, tagged "MainCamera") if the scene has none.
  engine::Camera& camera();
  // Where an object (or a world point) lies on the logical screen.
  engine::Vec2 screenOf(const engine::GameObject& object) { return screenOf(object.transform().position()); }
  engine::Vec2 screenOf(engine::Vec3 world) { return camera().worldToScreen(world); }

  void pressAt(engine::Vec2 screen);
  void releaseAt(engine::Vec2 screen);
  void moveTo(engine::Vec2 screen);
  void press(const engine::GameObject& object) { pressAt(screenOf(object)); }
  void release(const engine::GameObject& object) { releaseAt(screenOf(object)); }
  // A press in one frame and the release in the next, on the object.
  void tap(const engine::GameObject& object);
  // Presses on `object`, moves the pointer to the world point over `frames` frames, releases there.
  void drag(const engine::GameObject& object, engine::Vec3 toWorld, int frames = 10);
  void touch(int fingerId, engine::TouchPhase phase, engine::Vec2 screen);
  void pressBackKey();
};

}  // namespace support
