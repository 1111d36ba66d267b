#pragma once

#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "puzzle/drag_part.hpp"

namespace puzzle {

// A drag part whose place its scenes set as `tigerPlace`.
class DragPart3 final : public DragPart {
public:
  engine::Handle<engine::GameObject> tigerPlace;

  DragPart3() : DragPart(kDragPartVariants[2], tigerPlace) {}
};

}  // namespace puzzle
