/*
 * Decides anew each frame whether the cover shows, from the player's state and whether the curtain
 * still exists.
 */
#include "shell/video_cover.hpp"

namespace shell {

void VideoCover::onUpdate() {
  engine::GameObject* shown = cover.get();
  const engine::VideoPlayer* player = video.get();
  if (!shown || !player) return;
  const bool stopped = !player->isPlaying() && player->playbackTime() == 0.0f;
  shown->setActive(stopped && !curtain.get());
}

}  // namespace shell
