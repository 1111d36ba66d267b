/*
 * Records each piece's x and y when the root starts and writes them back on request. The two lists
 * are matched by index, so dragPieces must not be reordered after onStart.
 */
#include "puzzle/resetting_pieces.hpp"

#include <fmt/format.h>

#include "engine/log.hpp"

namespace puzzle {

void ResettingPieces::onStart() {
  dragPiecesPositions.clear();
  dragPiecesPositions.reserve(dragPieces.size());
  for (const engine::Handle<engine::GameObject>& handle : dragPieces) {
    const engine::GameObject* piece = handle.get();
    // A missing piece keeps its slot, so the positions stay in step with the list.
    dragPiecesPositions.push_back(piece ? piece->transform().position().xy() : engine::Vec2{});
  }
}

void ResettingPieces::Resetting() {
  std::size_t missed = 0;
  for (std::size_t i = 0; i < dragPieces.size(); ++i) {
    engine::GameObject* piece = dragPieces[i].get();
    // Pieces added after onStart have an index past the recorded positions; they are counted,
    // logged once as a total and left in place.
    if (!piece || i >= dragPiecesPositions.size()) {
      ++missed;
      continue;
    }
    const engine::Vec2 recorded = dragPiecesPositions[i];
    piece->transform().setPosition({recorded.x, recorded.y, 0.0f});
  }
  if (missed > 0) {
    engine::debugLog(fmt::format("puzzle {}: {} pieces have no recorded position and stay where they are",
                                 gameObject().name(), missed));
  }
}

}  // namespace puzzle
