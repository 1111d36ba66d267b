#pragma once

#include <string_view>

#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/math.hpp"
#include "engine/ui.hpp"

// Small steps on the objects a scene wires into the cubby's behaviours. Every one of them skips
// an object the scene left out (or that is gone) with one debug line naming it, so a half-built
// scene draws what it can instead of crashing.
namespace cubby {

void setShown(const engine::Handle<engine::GameObject>& object, bool shown, std::string_view what);

// Whether the object's own flag is on; a missing object reads as hidden.
[[nodiscard]] bool isShown(const engine::Handle<engine::GameObject>& object);

void placeLocally(const engine::Handle<engine::GameObject>& object, engine::Vec3 localPosition, std::string_view what);

// The first T on the object, or nullptr with one debug line when the object or its T is missing.
template <class T>
[[nodiscard]] T* partOf(const engine::Handle<engine::GameObject>& object, std::string_view what) {
  engine::GameObject* target = object.require(what);
  if (!target) return nullptr;
  T* part = target->getBehaviour<T>();
  if (!part) engine::logEmptyHandle(what);
  return part;
}

// The image of a tapped button; nullptr, with one debug line, when the button has none.
[[nodiscard]] const engine::Image* imageOf(const engine::GameObject& button, std::string_view what);

}  // namespace cubby
