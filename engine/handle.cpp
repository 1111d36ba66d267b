/*
 * Hands out registry slots and takes them back, reusing the last freed index before the list
 * grows.
 */
#include "engine/handle.hpp"

#include <cassert>
#include <string>

#include "engine/log.hpp"

namespace engine {

HandleRegistry::Id HandleRegistry::add(void* target) {
  assert(target && "a handle needs a target");
  if (!free_.empty()) {
    const std::uint32_t index = free_.back();
    free_.pop_back();
    slots_[index].target = target;
    return {index, slots_[index].generation};
  }
  slots_.push_back({target, 0});
  return {static_cast<std::uint32_t>(slots_.size() - 1), 0};
}

void HandleRegistry::remove(Id id) {
  assert(get(id) && "removing a slot twice");
  Slot& slot = slots_[id.index];
  slot.target = nullptr;
  // Slot 3 freed at generation 0 is next issued as {3, 1}, so an old {3, 0} no longer matches.
  ++slot.generation;
  free_.push_back(id.index);
}

void logEmptyHandle(std::string_view what) {
  std::string line = "missing object: ";
  line += what;
  debugLog(line);
}

}  // namespace engine
