#pragma once

#include <string>

namespace engine {
class World;
}

namespace app {

// The active objects as a tree, one a line, children indented under their parents: the name,
// the tag, the world position, where a finger would touch it (@X,Y, as a script writes it), the
// picture or text it shows and its animator's state.
[[nodiscard]] std::string dumpScene(const engine::World& world);

}  // namespace app
