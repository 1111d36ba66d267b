#pragma once

#include "engine/world.hpp"
#include "model/episodes.hpp"

namespace scenes {

// Builds the scene of one episode into `world`: the room with its six items and the character,
// one puzzle per item on its own board beside the room, the camera that travels between them,
// the episode's progress controller, blast and item markers, its buttons (home, cubby, back from
// a puzzle) and its sounds and ambient motion. The six scenes come from the same builder, each
// with its own row of the episode tables. The names that players and scripts use are listed in
// docs/scenes-episodes.md.
void buildEpisodeScene(engine::World& world, model::Episode episode);

}  // namespace scenes
