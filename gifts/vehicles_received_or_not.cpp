/*
 * Shows owned gifts in the cubby and picks the panel that matches the selected tab. Each enabling
 * starts a one-second wait, after which the vehicle tab's colour, and for vehicles the stored
 * character, decide the panel; disabling hides the panels again. Independently, every frame turns
 * ownership keys into visible items and copies visibility between the two vehicle panels. Taps on
 * items only change colours and write nothing to the store.
 */
#include "gifts/vehicles_received_or_not.hpp"

#include "engine/log.hpp"
#include "engine/progress_store.hpp"
#include "gifts/gifts_vocabulary.hpp"
#include "model/characters.hpp"
#include "model/store_keys.hpp"

namespace gifts {
namespace {

// The tab colours are in place by then: the gift box colours them in the step that opens the cubby.
constexpr float kPanelDelaySeconds = 1.0f;
constexpr std::size_t kOtherCharactersPanel = 0;
constexpr std::size_t kDLPanel = 1;

void setShown(const engine::Handle<engine::GameObject>& object, bool shown, std::string_view what) {
  if (engine::GameObject* target = object.require(what)) target->setActive(shown);
}

// Null means either an empty handle or an object without an image, so callers need only one check.
engine::Image* imageOf(const engine::Handle<engine::GameObject>& object, std::string_view what) {
  engine::GameObject* target = object.require(what);
  if (!target) return nullptr;
  auto* image = target->getBehaviour<engine::Image>();
  if (!image) engine::logEmptyHandle(what);
  return image;
}

}  // namespace

void VehiclesReceivedOrNot::onEnable() { startRoutine(ShowingVecicleProps()); }

void VehiclesReceivedOrNot::onUpdate() {
  // Only the first six of the twelve vehicle slots are filled from the store; the twin step below
  // carries them to the other six. It runs last so that both panels agree in the same frame.
  showOwned(model::GiftKind::Vehicle, std::span(vehicles).first(model::GiftNumber::kCount));
  showOwned(model::GiftKind::Prop, props);
  DrumloVehiclesAndProps();
}

// The panels were left hidden so that the next opening shows nothing until the tabs have been read.
void VehiclesReceivedOrNot::onDisable() {
  setShown(VehiclesPanel[kOtherCharactersPanel], false, "VehiclesReceivedOrNot.VehiclesPanel[0]");
  setShown(PropsPanel, false, "VehiclesReceivedOrNot.PropsPanel");
  setShown(VehiclesPanel[kDLPanel], false, "VehiclesReceivedOrNot.VehiclesPanel[1]");
}

engine::Routine VehiclesReceivedOrNot::ShowingVecicleProps() {
  co_await engine::waitSeconds(kPanelDelaySeconds);
  // The colour is read once per opening, so a tab changed after this moment does not switch the
  // panel here.
  if (vehicleTabSelected()) {
    const bool forDL =
        store().stringEquals(model::keys::SelectedCharacter, model::characterCode(model::Character::DL));
    const std::size_t panel = forDL ? kDLPanel : kOtherCharactersPanel;
    setShown(VehiclesPanel[panel], true, "VehiclesReceivedOrNot.VehiclesPanel");
  } else {
    setShown(PropsPanel, true, "VehiclesReceivedOrNot.PropsPanel");
    // Props are also the fallback when the vehicle tab has no image, so the tab is painted to
    // agree with the panel that was opened.
    if (engine::Image* tab = imageOf(PropsObj, "VehiclesReceivedOrNot.PropsObj image")) tab->color = kSelectedTab;
  }
}

void VehiclesReceivedOrNot::FadeOutColorOfVechicles(engine::Button& PropAndVehicle) { markWorn(PropAndVehicle); }

void VehiclesReceivedOrNot::FadeOutColorOfProps(engine::Button& PropAndVehicle) { markWorn(PropAndVehicle); }

void VehiclesReceivedOrNot::DrumloVehiclesAndProps() {
  const auto twins = std::span(vehicles);
  const auto first = twins.first(model::GiftNumber::kCount);
  const auto second = twins.last(model::GiftNumber::kCount);
  // Slot i and slot i + 6 are the same vehicle. With vehicle 3 owned, slot 2 is shown first and
  // slot 8 follows. Items are only ever switched on here, so the order of the two checks does not
  // matter.
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (const engine::GameObject* item = first[i].get(); item && item->activeSelf()) showItem(second[i]);
    if (const engine::GameObject* item = second[i].get(); item && item->activeSelf()) showItem(first[i]);
  }
}

// Only shows: an item whose gift is not owned keeps the visibility the scene gave it.
void VehiclesReceivedOrNot::showOwned(model::GiftKind kind, std::span<const engine::Handle<engine::GameObject>> items) {
  for (model::GiftNumber number : model::kGiftNumbers) {
    // The key's presence alone means owned; its value is not read.
    if (store().hasKey(model::ownershipKey(kind, number))) showItem(items[number.index()]);
  }
}

// Runs every frame, so a slot the scene left empty is reported once, not sixty times a second.
void VehiclesReceivedOrNot::showItem(const engine::Handle<engine::GameObject>& item) {
  if (engine::GameObject* object = item.get()) {
    object->setActive(true);
  } else if (!reportedMissingItem_) {
    engine::debugLog("owned gifts: a panel item to show is missing; it is skipped");
    reportedMissingItem_ = true;
  }
}

void VehiclesReceivedOrNot::markWorn(engine::Button& item) {
  const auto toNormalLook = [](std::span<const engine::Handle<engine::GameObject>> items) {
    for (const auto& entry : items) {
      if (engine::GameObject* object = entry.get()) {
        if (auto* image = object->getBehaviour<engine::Image>()) image->color = kPanelItemNormal;
      }
    }
  };
  // No record is kept of which item was marked, so all vehicles and props are reset first. After
  // prop 2 was marked, a tap on vehicle 4 clears prop 2 through this sweep. It must precede the
  // marking, or it would wipe the new mark as well.
  toNormalLook(vehicles);
  toNormalLook(props);

  auto* image = item.gameObject().getBehaviour<engine::Image>();
  if (!image) {
    engine::debugLog("owned gifts: the tapped item has no image; no worn mark");
    return;
  }
  image->color = engine::Color::black();
  // Set after the colour, since assigning a whole colour replaces the alpha too.
  image->setAlpha(kWornMarkAlpha);
}

bool VehiclesReceivedOrNot::vehicleTabSelected() const {
  const engine::Image* tab = imageOf(VehiclesObj, "VehiclesReceivedOrNot.VehiclesObj image");
  // Needs the exact grey the tabs are painted with; a slightly different shade, or no image,
  // counts as not selected and leads to the props panel.
  return tab && tab->color == kSelectedTab;
}

}  // namespace gifts
