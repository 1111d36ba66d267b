#pragma once

#include <vector>

#include "engine/behaviour.hpp"
#include "engine/event.hpp"
#include "engine/handle.hpp"
#include "puzzle/drag_part.hpp"

namespace puzzle {

// A little game of drag parts: once every part has been put in its place (each locks there for
// good), `AllInPlace` is raised, once, so that the scene can celebrate what the child finished.
class PartsInPlace final : public engine::Behaviour {
public:
  std::vector<engine::Handle<DragPart>> parts;
  engine::Event<> AllInPlace;

protected:
  void onUpdate() override;

private:
  [[nodiscard]] bool everyPartInPlace() const;

  bool celebrated_ = false;
};

}  // namespace puzzle
