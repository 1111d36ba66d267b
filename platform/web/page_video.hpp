#pragma once

namespace engine {
class World;
}

namespace platform {

// The page's <video> element follows the game's video player, which keeps the clock: it shows the
// player's clip (its WebM among the assets) beneath the canvas's game area while the player shows a
// picture, plays while the player plays, and is put back to the player's moment when it strays (a stop
// rewinds it, a restart starts it again). It is heard when the game's sound is, and never from a hidden
// page. Called after every frame of the game.
void followVideos(const engine::World& world, bool audible);

// The game has ended: the element stops and hides.
void endVideos();

}  // namespace platform
