#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/script.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"

namespace engine {
class World;
}

namespace app {

// A target found: the object (none for a point over nothing) and the screen point a finger or
// the mouse goes to.
struct Resolved {
  engine::GameObject* object = nullptr;
  engine::Vec2 point;
};

// A target found, or why not: no active object has the name or path, or several have it.
struct Resolution {
  std::optional<Resolved> found;
  std::string problem;
};

// Names and paths match active objects only (those being destroyed are gone already); a path
// matches an object whose own name is the path's last name and whose parents, nearest first,
// carry the names before it. A point always resolves: to the user interface under it, else the
// topmost collider under it, else to no object.
[[nodiscard]] Resolution resolveTarget(const engine::World& world, const Target& target);

// Every active object that the name or path matches, in creation order.
void matchingObjects(const engine::World& world, const Target& target, std::vector<engine::GameObject*>& out);

// Where a finger goes to touch the object: the middle of its image or text, of its place on the
// canvas, or of its collider through the main camera, or its position through the main camera.
[[nodiscard]] engine::Vec2 screenPointOf(const engine::World& world, const engine::GameObject& object);

}  // namespace app
