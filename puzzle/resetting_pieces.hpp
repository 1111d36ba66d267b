#pragma once

#include <vector>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/math.hpp"

namespace puzzle {

// On a puzzle's root: remembers where the pieces stood when the puzzle's root started, so that
// every opening of the puzzle scatters them from the same places.
class ResettingPieces final : public engine::Behaviour {
public:
  std::vector<engine::Handle<engine::GameObject>> dragPieces;
  std::vector<engine::Vec2> dragPiecesPositions;  // one per piece, in the same order

  // Puts every piece back at its recorded position, at depth 0.
  void Resetting();

protected:
  void onStart() override;
};

}  // namespace puzzle
