#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/device.hpp"
#include "engine/game_object.hpp"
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
};

}  // namespace support
