#pragma once

#include "engine/behaviour.hpp"

namespace home {

// The home page's controller (on the object tagged "CANVAS"). Fields and the rest come with the
// home behaviours; the operations below are what other parts of the game call.
class HomePageController final : public engine::Behaviour {
public:
  void CategorySelect(int level);
  void comingbackFromCubby();
  void OpenPP();
  void ClosePP();
};

}  // namespace home
