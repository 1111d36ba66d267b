/*
 * Turns requests about a behaviour into guarded hook calls. Attaching sets the owner and world
 * pointers that the accessors and timed calls go through. The fire methods, reached from
 * setEnabled and from the object's activation, test and set flags so that hooks stay in order and
 * paired. Timed calls resolve a name to an index here and leave the timing to the world.
 */
#include "engine/behaviour.hpp"

#include <cassert>
#include <string>

#include "engine/game_object.hpp"
#include "engine/guarded.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"

namespace engine {
Behaviour::~Behaviour() = default;

GameObject& Behaviour::gameObject() const {
  assert(owner_ && "a behaviour is used before it is attached to an object");
  return *owner_;
}

Transform& Behaviour::transform() const { return gameObject().transform(); }

World& Behaviour::world() const {
  assert(world_ && "a behaviour is used before it is attached to an object");
  return *world_;
}

ProgressStore& Behaviour::store() const { return world().store(); }
const GameTime& Behaviour::time() const { return world().time(); }

// Before the behaviour is taken in, or while its object is inactive, only the flag changes and no
// hook runs.
void Behaviour::setEnabled(bool enabled) {
  if (flags_.enabled == enabled) return;
  flags_.enabled = enabled;
  if (enabled && world_) world_->noteStartsMayBeDue();
  if (!takenIn_ || flags_.destroyed || !flags_.ownerActive) return;
  if (enabled) {
    // Returns at once if onCreate already ran; otherwise it keeps onCreate ahead of onEnable.
    fireCreate();
    fireEnable();
  } else {
    fireDisable();
  }
}

void Behaviour::registerCall(std::string name, std::function<void()> operation) {
  assert(callIndex(name) == calls_.size() && "an operation is registered twice under one name");
  calls_.push_back({std::move(name), std::move(operation)});
}

// Returns calls_.size() for an unknown name, which callers test for. Entries are only appended, so
// an index given to the world keeps naming the same operation.
std::size_t Behaviour::callIndex(std::string_view name) const {
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    if (calls_[i].name == name) return i;
  }
  return calls_.size();
}

void Behaviour::invoke(std::string_view name, float seconds) {
  const std::size_t index = callIndex(name);
  assert(index < calls_.size() && "a timed call names an operation the behaviour never registered");
  // With asserts compiled out, an unknown name is ignored.
  if (index == calls_.size()) return;
  world().scheduleCall(*this, index, seconds);
}

void Behaviour::cancelInvoke(std::string_view name) {
  const std::size_t index = callIndex(name);
  if (index < calls_.size()) world().cancelCalls(*this, index);
}

bool Behaviour::isInvoking(std::string_view name) const {
  const std::size_t index = callIndex(name);
  return index < calls_.size() && world().hasPendingCall(*this, index);
}

void Behaviour::startRoutine(Routine routine) { world().startRoutine(*this, std::move(routine)); }

void Behaviour::stopAllRoutines() { world().stopRoutines(*this); }

void Behaviour::deliverPress() {
  if (takenIn_ && isActiveAndEnabled()) runGuarded("onPress", [this] { onPress(); });
}

void Behaviour::deliverRelease() {
  if (takenIn_ && isActiveAndEnabled()) runGuarded("onRelease", [this] { onRelease(); });
}

void Behaviour::onUpdate() { updatesNothing_ = true; }

void Behaviour::fireCreate() {
  if (created_) return;
  // Set before the hook runs: if onCreate switches the behaviour off and on again, the nested
  // fireCreate returns here and onCreate is not entered twice.
  created_ = true;
  runGuarded("onCreate", [this] { onCreate(); });
}

void Behaviour::fireEnable() {
  // onCreate may have switched the behaviour off, or a nested setEnabled may already have run
  // onEnable; either way nothing is left to do.
  if (!flags_.enabled || enabledHookRan_ || flags_.destroyed) return;
  enabledHookRan_ = true;
  runGuarded("onEnable", [this] { onEnable(); });
}

void Behaviour::fireStart() {
  if (flags_.started) return;
  flags_.started = true;
  runGuarded("onStart", [this] { onStart(); });
}

void Behaviour::fireDisable() {
  // Without an earlier onEnable there is nothing to pair with, so onDisable is skipped.
  if (!enabledHookRan_) return;
  enabledHookRan_ = false;
  runGuarded("onDisable", [this] { onDisable(); });
}

void Behaviour::fireDestroy() {
  if (!created_) return;
  runGuarded("onDestroy", [this] { onDestroy(); });
}

}  // namespace engine
