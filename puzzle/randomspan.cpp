/*
 * Scatters a puzzle's pieces over its start points and frees them on landing. Shuffle reorders
 * spawnPoints, switches each paired piece off and starts its glide; each landing calls
 * EnablingAgain, which walks the whole of dragPieces and not just the piece that landed.
 */
#include "puzzle/randomspan.hpp"

#include <fmt/format.h>

#include "engine/log.hpp"
#include "engine/tween.hpp"
#include "puzzle/puzzle_piece.hpp"

namespace puzzle {
namespace {

constexpr float kScatterSeconds = 1.0f;

}  // namespace

void randomspan::Shuffle() {
  Shuffleing(spawnPoints);
  if (spawnPoints.size() < dragPieces.size()) {
    engine::debugLog(fmt::format("puzzle {} has {} pieces but {} start points: the pieces without one stay where "
                                 "they are",
                                 gameObject().name(), dragPieces.size(), spawnPoints.size()));
  }
  // The glides may outlast this root; they reach it only while it exists.
  const engine::Handle<randomspan> self(handle().id());
  bool anyGlides = false;
  // Pairs by index up to the shorter list: with 5 pieces and 4 points, pieces 0 to 3 glide and
  // piece 4 is neither moved nor switched off.
  for (std::size_t i = 0; i < dragPieces.size() && i < spawnPoints.size(); ++i) {
    engine::GameObject* piece = dragPieces[i].get();
    const engine::GameObject* point = spawnPoints[i].get();
    if (!piece || !point) {
      engine::debugLog(fmt::format("puzzle {} misses a piece or a start point: that piece stays where it is",
                                   gameObject().name()));
      continue;
    }
    if (PuzzlePiece* behaviour = piece->getBehaviour<PuzzlePiece>()) behaviour->setEnabled(false);
    // One shared duration makes the glides land together; with unequal ones, the first landing
    // would free pieces still on their way.
    world().tweens().move(*piece, point->transform().position(), kScatterSeconds, engine::Ease::Default, [self] {
      if (randomspan* root = self.get()) root->EnablingAgain();
    });
    anyGlides = true;
  }
  // No glide means no landing to free the pieces: free them now.
  if (!anyGlides) EnablingAgain();
}

void randomspan::EnablingAgain() {
  for (const engine::Handle<engine::GameObject>& handle : dragPieces) {
    const engine::GameObject* piece = handle.get();
    PuzzlePiece* behaviour = piece ? piece->getBehaviour<PuzzlePiece>() : nullptr;
    if (!behaviour) continue;
    behaviour->setEnabled(true);
    behaviour->resetting();
  }
}

}  // namespace puzzle
