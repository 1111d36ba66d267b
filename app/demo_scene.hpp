#pragma once

#include <string_view>
#include <vector>

#include "engine/audio.hpp"
#include "engine/behaviour.hpp"
#include "engine/handle.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"
#include "platform/sdl/media_files.hpp"

namespace app {

// A small scene that shows what the frontend does until the game's own scenes take its place:
// hills and a turning sun in the world, a star to tap (it bounces, beeps and counts the taps in
// the store under "DemoTaps"), a title and a button that plays the test video.
[[nodiscard]] std::vector<engine::SceneEntry> demoBuildList(platform::MediaFiles& media);
void buildDemoScene(engine::World& world, platform::MediaFiles& media);

inline constexpr std::string_view kDemoTapsKey = "DemoTaps";

// Turns its object at a steady speed.
class DemoSpinner final : public engine::Behaviour {
public:
  float degreesPerSecond = -30.0f;

protected:
  void onUpdate() override { transform().rotateZ(degreesPerSecond * time().deltaTime); }
};

// The star: a tap bounces it, plays its sound and counts.
class DemoStar final : public engine::Behaviour {
public:
  engine::Handle<engine::AudioSource> sound;
  engine::Handle<engine::Text> label;

protected:
  void onPress() override;
};

}  // namespace app
