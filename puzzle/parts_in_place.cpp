/*
 * Polls the parts' locks on each update until all are set, then raises the event once.
 */
#include "puzzle/parts_in_place.hpp"

namespace puzzle {

void PartsInPlace::onUpdate() {
  if (celebrated_ || !everyPartInPlace()) return;
  celebrated_ = true;
  AllInPlace.raise();
}

bool PartsInPlace::everyPartInPlace() const {
  // With no parts the loop below would find nothing unlocked and celebrate at once.
  if (parts.empty()) return false;
  for (const auto& part : parts) {
    const DragPart* placed = part.get();
    if (!placed || !placed->locked) return false;
  }
  return true;
}

}  // namespace puzzle
