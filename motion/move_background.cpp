/*
 * Derives the background's place afresh each frame from the game clock and the position saved at
 * start, so no rounding error builds up over frames.
 */
#include "motion/move_background.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/game_object.hpp"
#include "engine/game_time.hpp"
#include "engine/log.hpp"

namespace motion {

void MoveBackground::onStart() {
  startPosition = transform().position().xy();
  if (offset <= 0.0f) {
    engine::debugLog(fmt::format("background {} has a scroll cycle of {}: it stands still", gameObject().name(), offset));
  }
}

void MoveBackground::onUpdate() {
  // A cycle without length has no phase: the background keeps its place.
  if (offset <= 0.0f) return;
  const double cycle = offset;
  const double travelled = -(time().time * static_cast<double>(moveSpeed));
  // Wraps into one cycle; floor also handles negatives: speed 1, cycle 10, time 3 give −3 − (−1 ·
  // 10) = 7.
  const double phase = std::clamp(travelled - std::floor(travelled / cycle) * cycle, 0.0, cycle);
  newXposition = static_cast<float>(phase);
  transform().setPosition({startPosition.x + newXposition, startPosition.y, 0.0f});
}

}  // namespace motion
