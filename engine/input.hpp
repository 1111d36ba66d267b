#pragma once

namespace engine {

class World;

// The frame's input: pointer, touches and the back key, fed by the platform before each frame.
class Input {
public:
  // The input pass: applies what arrived since the last frame and delivers presses, releases and
  // clicks.
  void beginFrame(World& world);
};

}  // namespace engine
