#pragma once

namespace engine {

class World;

// Moves and scales of objects over game time.
class Tweens {
public:
  void advance(World& world, float deltaTime);
};

}  // namespace engine
