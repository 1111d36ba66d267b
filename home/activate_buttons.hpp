#pragma once

#include <vector>

#include "engine/behaviour.hpp"
#include "engine/handle.hpp"
#include "engine/ui.hpp"

namespace home {

// Makes the episode buttons usable once the home page's slide-in has carried this object past
// its mark. It enables them once: sliding back does not take them away again (choosing an episode
// does, through the page's controller).
class ActivateButtons final : public engine::Behaviour {
public:
  std::vector<engine::Handle<engine::Button>> homeCategories;
  bool firstTime = false;  // true once the buttons have been enabled

protected:
  void onUpdate() override;
};

}  // namespace home
