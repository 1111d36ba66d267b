#pragma once

#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "puzzle/drag_part.hpp"

namespace puzzle {

// A drag part whose place its scenes set as `doluPlace`.
class DragPart1 final : public DragPart {
public:
  engine::Handle<engine::GameObject> doluPlace;

  DragPart1() : DragPart(kDragPartVariants[0], doluPlace) {}
};

}  // namespace puzzle
