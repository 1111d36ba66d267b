#pragma once

namespace engine {
class World;
}
namespace gifts {
class GiftsReceiverBox;
}

namespace episodes {

class BlastEffect;

// The shared objects an episode reaches by tag. Each returns nullptr, after one debug line naming
// who asked, when the scene has no such object.
[[nodiscard]] gifts::GiftsReceiverBox* findGiftReceiver(const engine::World& world, const char* asker);
[[nodiscard]] BlastEffect* findBlastEffect(const engine::World& world, const char* asker);

}  // namespace episodes
