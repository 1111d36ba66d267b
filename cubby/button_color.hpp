#pragma once

#include <array>
#include <string_view>

#include "engine/audio.hpp"
#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/ui.hpp"

namespace cubby {

// The cubby's tab bar: the selected tab turns grey, the other white, and the selected tab's
// panel shows. The child drives it with the tabs; a gift box's tap routine calls
// `WhichPanelShoudAppear` with the kind of the gift just taken, and the gift receiver opens the
// matching panel from the colours a second later.
class ButtonColor final : public engine::Behaviour {
public:
  engine::Handle<engine::Button> vehicle;
  engine::Handle<engine::Button> prop;
  // [0] serves Tobu, Mipa and Kiv; [1] serves DL, who has vehicle pictures of his own.
  std::array<engine::Handle<engine::GameObject>, 2> vehiclePanel;
  engine::Handle<engine::GameObject> propPanel;
  // A tab turned by the child rustles on the tab's own audio source; empty plays nothing.
  engine::AudioClipRef turnSound;

  // Bound to the tabs: the vehicle tab passes 0, the prop tab anything else.
  void ColorChange(int vechicleOrProp);
  // Colours only, by gift kind: "VEHICLE" selects the vehicle tab, any other text the prop tab.
  void WhichPanelShoudAppear(std::string_view vechicleOrProp);
  // Hides every panel, then shows the prop panel (true) or the selected character's vehicle panel.
  void whiclPropsNeedsToAppearDL(bool vehOrProp);
  void allHide();

private:
  void colourTabs(bool vehicleSelected);
};

}  // namespace cubby
