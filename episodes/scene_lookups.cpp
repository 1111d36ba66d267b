/*
 * Finds the shared scene objects by tag and returns the behaviour wanted from each, so callers
 * have one pointer to test.
 */
#include "episodes/scene_lookups.hpp"

#include <fmt/format.h>

#include <string_view>

#include "engine/log.hpp"
#include "engine/world.hpp"
#include "episodes/blast_effect.hpp"
#include "episodes/episode_tables.hpp"
#include "gifts/gifts_receiver_box.hpp"

namespace episodes {
namespace {

template <class T>
T* findTagged(const engine::World& world, std::string_view tag, const char* asker) {
  engine::GameObject* object = world.findWithTag(tag);
  // A missing object and an object without a T end alike: one log line, then nullptr.
  T* found = object ? object->getBehaviour<T>() : nullptr;
  if (!found) engine::debugLog(fmt::format("{}: nothing tagged {} to call", asker, tag));
  return found;
}

}  // namespace

gifts::GiftsReceiverBox* findGiftReceiver(const engine::World& world, const char* asker) {
  return findTagged<gifts::GiftsReceiverBox>(world, kGiftsTag, asker);
}

// Searches the world anew on each call; no result is kept here.
BlastEffect* findBlastEffect(const engine::World& world, const char* asker) {
  return findTagged<BlastEffect>(world, kEffectTag, asker);
}

}  // namespace episodes
