/*
 * Colours a pair of tab buttons and switches between three panels, so that a choice between
 * vehicle and prop shows in both places. A tab press enters at ColorChange, which recolours, swaps
 * the panel and plays the turned tab's clip. WhichPanelShoudAppear stops after the colours, so the
 * panel must be brought up separately through whiclPropsNeedsToAppearDL.
 */
#include "cubby/button_color.hpp"

#include "cubby/cubby_vocabulary.hpp"
#include "cubby/scene_parts.hpp"
#include "engine/progress_store.hpp"
#include "model/characters.hpp"
#include "model/gifts.hpp"
#include "model/store_keys.hpp"

namespace cubby {
namespace {

void colourTab(const engine::Handle<engine::Button>& tab, engine::Color colour, std::string_view what) {
  engine::Button* button = tab.require(what);
  if (!button) return;
  auto* image = button->gameObject().getBehaviour<engine::Image>();
  if (!image) {
    engine::logEmptyHandle(what);
    return;
  }
  image->color = colour;
}

}  // namespace

void ButtonColor::ColorChange(int vechicleOrProp) {
  const bool vehicleSelected = vechicleOrProp == 0;
  colourTabs(vehicleSelected);
  // The sense flips here: colourTabs takes true for vehicle, this method true for prop. Argument 0
  // therefore gives colourTabs(true) and then false here.
  whiclPropsNeedsToAppearDL(!vehicleSelected);
  const engine::Button* turned = (vehicleSelected ? vehicle : prop).get();
  if (turned) engine::playClip(turned->gameObject().getBehaviour<engine::AudioSource>(), turnSound);
}

void ButtonColor::WhichPanelShoudAppear(std::string_view vechicleOrProp) {
  colourTabs(model::giftKindFromText(vechicleOrProp) == model::GiftKind::Vehicle);
}

void ButtonColor::whiclPropsNeedsToAppearDL(bool vehOrProp) {
  allHide();
  if (vehOrProp) {
    setShown(propPanel, true, "ButtonColor.propPanel");
    return;
  }
  // Read again at each switch, so a newly chosen character counts at once; any stored code other
  // than DL's ends at panel 0.
  const bool forDL = store().stringEquals(model::keys::SelectedCharacter, model::characterCode(model::Character::DL));
  if (forDL) {
    setShown(vehiclePanel[1], true, "ButtonColor.vehiclePanel[1]");
  } else {
    setShown(vehiclePanel[0], true, "ButtonColor.vehiclePanel[0]");
  }
}

void ButtonColor::allHide() {
  setShown(vehiclePanel[0], false, "ButtonColor.vehiclePanel[0]");
  setShown(vehiclePanel[1], false, "ButtonColor.vehiclePanel[1]");
  setShown(propPanel, false, "ButtonColor.propPanel");
}

void ButtonColor::colourTabs(bool vehicleSelected) {
  colourTab(vehicle, vehicleSelected ? kSelectedTab : kUnselectedTab, "ButtonColor.vehicle");
  colourTab(prop, vehicleSelected ? kUnselectedTab : kSelectedTab, "ButtonColor.prop");
}

}  // namespace cubby
