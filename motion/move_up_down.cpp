/*
 * Reads the outfit from the progress store on every frame and lets it decide whether the character
 * hovers. A floating outfit starts the matching shadow state and moves the character one step
 * toward the current point's height; on arrival the next point takes over. onStart must first
 * bring the selection into range and set the current point.
 */
#include "motion/move_up_down.hpp"

#include <fmt/format.h>

#include "engine/game_time.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "model/character_states.hpp"
#include "model/outfit.hpp"
#include "model/progress.hpp"

namespace motion {
namespace {

// The hover point counts as reached this close (squared world units).
constexpr float kArrivalSquaredDistance = 1e-10f;

}  // namespace

void MoveUpDown::onStart() {
  if (!Shadow) engine::debugLog(fmt::format("{} has no shadow animator", gameObject().name()));
  if (points.empty()) {
    engine::debugLog(fmt::format("{} has no hover points: it stays still", gameObject().name()));
    return;
  }
  if (pointSelection < 0 || static_cast<std::size_t>(pointSelection) >= points.size()) {
    engine::debugLog(fmt::format("{} starts at hover point {} of {}: it starts at the first one", gameObject().name(),
                                 pointSelection, points.size()));
    // An index outside the list falls back to 0 here, because the lookup below is unchecked.
    pointSelection = 0;
  }
  currentPoint = points[static_cast<std::size_t>(pointSelection)];
}

void MoveUpDown::onUpdate() {
  WhichCharacterNeedstoMove = floatingTest();
  engine::Animator* shadow = Shadow.get();
  if (!WhichCharacterNeedstoMove) {
    if (shadow) shadow->setEnabled(false);
    return;
  }
  if (shadow) shadow->setEnabled(true);
  hover();
}

bool MoveUpDown::floatingTest() {
  const model::Outfit outfit = model::readOutfit(store());
  if (!model::isFloating(outfit)) return false;
  // Asked again every frame; the animator goes on with a state that is already playing.
  if (engine::Animator* shadow = Shadow.get()) {
    shadow->play(outfit.kind() == model::OutfitKind::Vehicle ? model::states::ChatShadow_Anim
                                                             : model::states::Char_GShadow_Big);
  }
  return true;
}

// Only the point's height counts: the character never moves sideways.
void MoveUpDown::hover() {
  const engine::GameObject* point = currentPoint.get();
  if (!point) return;
  const float height = point->transform().position().y;
  const engine::Vec3 from = transform().position();
  // The step is speed times frame time, so 2 units a second at 0.05 s moves at most 0.1. The
  // target's z is 0, which also draws the object toward that depth.
  const engine::Vec3 to = engine::moveTowards(from, {from.x, height, 0.0f}, time().deltaTime * moveSpeed);
  transform().setPosition(to);
  const engine::Vec3 arrival{to.x, height, to.z};
  // x and z are copied from the new position, so the height alone decides arrival: the limit of
  // 1e-10 squared means 0.00001 units.
  if ((to - arrival).squaredLength() < kArrivalSquaredDistance) nextPoint();
}

void MoveUpDown::nextPoint() {
  if (points.empty()) return;
  ++pointSelection;
  // After the last point the round begins again: three points give 0, 1, 2, 0.
  if (pointSelection < 0 || static_cast<std::size_t>(pointSelection) >= points.size()) pointSelection = 0;
  currentPoint = points[static_cast<std::size_t>(pointSelection)];
}

}  // namespace motion
