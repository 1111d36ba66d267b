/*
 * Runs the slot buttons of two pickers from tables of member pointers, one row per button, so
 * twelve tap operations share two routines. A tap copies the button's sprite, resets its whole
 * picker, then shows its own changer and hides its own placeholder. The two panel operations only
 * switch visibility and leave the chosen pictures alone.
 */
#include "cubby/panel_opener.hpp"

#include <array>

#include "cubby/scene_parts.hpp"

namespace cubby {
namespace {

using Objects = engine::Handle<engine::GameObject> PanelOpener::*;

// Which picture field, changer and placeholder a slot button works on.
struct Slot {
  // Member pointers, not objects, so one constant table serves whichever PanelOpener was tapped.
  engine::SpriteRef PanelOpener::*picture;
  Objects changer;
  Objects placeholder;
  // The label for debug lines. One string covers the button's image, the changer and the
  // placeholder, so a line tells which operation met a gap but not which object.
  const char* name;
};

// The headgear slots do not follow their numbers: each button sits over the changer and the
// placeholder listed in its row.
constexpr std::array<Slot, 6> kHeadgearSlots{{
    {&PanelOpener::sprite2, &PanelOpener::HelmateChanger3, &PanelOpener::Goggle6, "PanelOpener.changeImg1"},
    {&PanelOpener::sprite1, &PanelOpener::HelmateChanger, &PanelOpener::Goggle1, "PanelOpener.changeImg2"},
    {&PanelOpener::sprite3, &PanelOpener::HelmateChanger4, &PanelOpener::Goggle2, "PanelOpener.changeImg3"},
    {&PanelOpener::sprite4, &PanelOpener::HelmateChanger2, &PanelOpener::Goggle3, "PanelOpener.changeImg4"},
    {&PanelOpener::sprite5, &PanelOpener::GoggleChanger2, &PanelOpener::Goggle4, "PanelOpener.changeImg5"},
    {&PanelOpener::sprite6, &PanelOpener::GoggleChanger, &PanelOpener::Goggle5, "PanelOpener.changeImg6"},
}};

// Here the rows do follow the numbers: row 2 holds vehSprite3, CarChanger3 and Vehicle3Dummy.
// VachleMenu walks this same table for its reset.
constexpr std::array<Slot, 6> kCarSlots{{
    {&PanelOpener::vehSprite1, &PanelOpener::CarChanger1, &PanelOpener::Vehicle1Dummy, "PanelOpener.changeVehicle"},
    {&PanelOpener::vehSprite2, &PanelOpener::CarChanger2, &PanelOpener::Vehicle2Dummy, "PanelOpener.changeVehicle2"},
    {&PanelOpener::vehSprite3, &PanelOpener::CarChanger3, &PanelOpener::Vehicle3Dummy, "PanelOpener.changeVehicle3"},
    {&PanelOpener::vehSprite4, &PanelOpener::CarChanger4, &PanelOpener::Vehicle4Dummy, "PanelOpener.changeVehicle4"},
    {&PanelOpener::vehSprite5, &PanelOpener::CarChanger5, &PanelOpener::Vehicle5Dummy, "PanelOpener.changeVehicle5"},
    {&PanelOpener::vehSprite6, &PanelOpener::CarChanger6, &PanelOpener::Vehicle6Dummy, "PanelOpener.changeVehicle6"},
}};

// Kept apart from kHeadgearSlots, so the two must agree: a changer used in a row but left out here
// would stay shown after another slot is tapped.
constexpr std::array<Objects, 6> kHeadgearChangers{
    &PanelOpener::GoggleChanger,   &PanelOpener::GoggleChanger2,  &PanelOpener::HelmateChanger,
    &PanelOpener::HelmateChanger2, &PanelOpener::HelmateChanger3, &PanelOpener::HelmateChanger4};
// The same holds for placeholders: one left out would stay hidden once its slot had been chosen,
// even after the choice moved on.
constexpr std::array<Objects, 6> kHeadgearPlaceholders{&PanelOpener::Goggle1, &PanelOpener::Goggle2,
                                                       &PanelOpener::Goggle3, &PanelOpener::Goggle4,
                                                       &PanelOpener::Goggle5, &PanelOpener::Goggle6};

// Copies the tapped picture into the slot's field and onto its changer's renderer; false when the
// button has no image to copy from.
bool takePicture(PanelOpener& opener, const Slot& slot, const engine::Button& img) {
  const engine::Image* image = imageOf(img.gameObject(), slot.name);
  if (!image) return false;
  opener.*slot.picture = image->sprite;
  // A changer without a renderer doesn't fail the tap: the field is already set and the result is
  // still true.
  if (auto* renderer = partOf<engine::SpriteRenderer>(opener.*slot.changer, slot.name)) renderer->sprite = image->sprite;
  return true;
}

void chooseHeadgear(PanelOpener& opener, const Slot& slot, const engine::Button& img) {
  // Leaving before the reset keeps the previous choice on show when the button has no image.
  if (!takePicture(opener, slot, img)) return;
  // The reset must come before the two calls below, because it hides every changer, this slot's
  // included, and would undo them.
  opener.GoggleMenu();
  setShown(opener.*slot.changer, true, slot.name);
  setShown(opener.*slot.placeholder, false, slot.name);
}

void chooseCar(PanelOpener& opener, const Slot& slot, const engine::Button& img) {
  if (!takePicture(opener, slot, img)) return;
  // A car choice, unlike a headgear one, also hides PanelImage and finally shows Drumlo1, both
  // only once a picture was taken.
  setShown(opener.PanelImage, false, "PanelOpener.PanelImage");
  opener.VachleMenu();
  setShown(opener.*slot.changer, true, slot.name);
  setShown(opener.*slot.placeholder, false, slot.name);
  setShown(opener.Drumlo1, true, "PanelOpener.Drumlo1");
}

}  // namespace

// Sets all four flags, so it works from any state and can be repeated. PVechicle is shown along
// with GogglesPanel, and PGoggle is hidden along with HelmatesPanel.
void PanelOpener::openGogglesPanel() {
  setShown(PGoggle, false, "PanelOpener.PGoggle");
  setShown(GogglesPanel, true, "PanelOpener.GogglesPanel");
  setShown(HelmatesPanel, false, "PanelOpener.HelmatesPanel");
  setShown(PVechicle, true, "PanelOpener.PVechicle");
}

// The exact reverse of openGogglesPanel on the same four objects; an object added to one has to be
// added to the other.
void PanelOpener::openHelmatesPanel() {
  setShown(PGoggle, true, "PanelOpener.PGoggle");
  setShown(GogglesPanel, false, "PanelOpener.GogglesPanel");
  setShown(HelmatesPanel, true, "PanelOpener.HelmatesPanel");
  setShown(PVechicle, false, "PanelOpener.PVechicle");
}

void PanelOpener::GoggleMenu() {
  for (Objects changer : kHeadgearChangers) setShown(this->*changer, false, "PanelOpener headgear changer");
  for (Objects placeholder : kHeadgearPlaceholders) setShown(this->*placeholder, true, "PanelOpener headgear placeholder");
}

void PanelOpener::VachleMenu() {
  for (const Slot& slot : kCarSlots) setShown(this->*slot.changer, false, slot.name);
  for (const Slot& slot : kCarSlots) setShown(this->*slot.placeholder, true, slot.name);
}

// The digit in the name is one more than the row: changeImg1 takes row 0, which fills sprite2,
// shows HelmateChanger3 and hides Goggle6.
void PanelOpener::changeImg1(engine::Button& img) { chooseHeadgear(*this, kHeadgearSlots[0], img); }
void PanelOpener::changeImg2(engine::Button& img) { chooseHeadgear(*this, kHeadgearSlots[1], img); }
void PanelOpener::changeImg3(engine::Button& img) { chooseHeadgear(*this, kHeadgearSlots[2], img); }
void PanelOpener::changeImg4(engine::Button& img) { chooseHeadgear(*this, kHeadgearSlots[3], img); }
void PanelOpener::changeImg5(engine::Button& img) { chooseHeadgear(*this, kHeadgearSlots[4], img); }
void PanelOpener::changeImg6(engine::Button& img) { chooseHeadgear(*this, kHeadgearSlots[5], img); }

// The operation without a digit is the first: row 0, with CarChanger1 and Vehicle1Dummy.
void PanelOpener::changeVehicle(engine::Button& img) { chooseCar(*this, kCarSlots[0], img); }
void PanelOpener::changeVehicle2(engine::Button& img) { chooseCar(*this, kCarSlots[1], img); }
void PanelOpener::changeVehicle3(engine::Button& img) { chooseCar(*this, kCarSlots[2], img); }
void PanelOpener::changeVehicle4(engine::Button& img) { chooseCar(*this, kCarSlots[3], img); }
void PanelOpener::changeVehicle5(engine::Button& img) { chooseCar(*this, kCarSlots[4], img); }
void PanelOpener::changeVehicle6(engine::Button& img) { chooseCar(*this, kCarSlots[5], img); }

}  // namespace cubby
