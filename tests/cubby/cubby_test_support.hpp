#pragma once

#include <string>

#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/math.hpp"

namespace cubby_test {

// A typed handle to a behaviour, as a scene author wires one into a field.
template <class T>
engine::Handle<T> handleOf(T& behaviour) {
  return engine::Handle<T>(behaviour.handle().id());
}

inline bool shown(const engine::GameObject& object) { return object.activeSelf(); }

inline std::string describe(engine::Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

}  // namespace cubby_test
