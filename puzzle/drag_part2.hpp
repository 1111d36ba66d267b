#pragma once

#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "puzzle/drag_part.hpp"

namespace puzzle {

// A drag part whose place its scenes set as `lionPlace`.
class DragPart2 final : public DragPart {
public:
  engine::Handle<engine::GameObject> lionPlace;

  DragPart2() : DragPart(kDragPartVariants[1], lionPlace) {}
};

}  // namespace puzzle
