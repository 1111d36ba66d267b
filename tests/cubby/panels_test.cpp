/*
 * Checks how ButtonColor colours two tabs and switches panels, and how PanelOpener swaps pictures,
 * changers and placeholders when a slot is tapped. Two fixtures each build a small scene, store
 * handles to its objects in the component's fields and let the scene settle. The tests then call
 * the tap handlers directly and read the outcome back from image colours, active flags, sprites
 * and the log. Objects start out shown, so a test that must prove something gets shown has to hide
 * it first.
 */
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "cubby/button_color.hpp"
#include "cubby/cubby_vocabulary.hpp"
#include "cubby/panel_opener.hpp"
#include "engine/sprite.hpp"
#include "engine/ui.hpp"
#include "model/store_keys.hpp"
#include "tests/cubby/cubby_test_support.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using cubby::ButtonColor;
using cubby::PanelOpener;
using cubby_test::handleOf;
using cubby_test::shown;
using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Image;

// The expected tab colours: grey marks the selected tab, and the other one must be plain white.
const Color kGrey = cubby::kSelectedTab;
const Color kWhite = Color::white();

// One ButtonColor wired to two tabs, two vehicle panels and one prop panel. The tabs are held as
// Button handles, while the tests read the colour from the Image on the same object.
class TabsTest : public support::SceneFixture {
protected:
  TabsTest() {
    GameObject& bar = make("Tabs");
    tabs = &bar.addBehaviour<ButtonColor>();
    vehicleTab = tab("VehicleTab");
    propTab = tab("PropTab");
    tabs->vehicle = handleOf(*vehicleTab->getBehaviour<Button>());
    tabs->prop = handleOf(*propTab->getBehaviour<Button>());
    // The index matters: panel 1 is the one expected for the character "DL", panel 0 for everyone
    // else.
    for (std::size_t i = 0; i < 2; ++i) {
      vehiclePanels[i] = &make("VehiclePanel" + std::to_string(i));
      tabs->vehiclePanel[i] = vehiclePanels[i]->handle();
    }
    propPanel = &make("PropPanel");
    tabs->propPanel = propPanel->handle();
    settle();
  }

  GameObject* tab(const char* name) {
    GameObject& object = make(name);
    object.addBehaviour<Image>();
    object.addBehaviour<Button>();
    return &object;
  }
  // There is no null check, so pass only objects made by tab(), which have an Image.
  Color colour(const GameObject* object) const { return object->getBehaviour<Image>()->color; }
  // Puts all three panels in one known state, so that what a call changes, or leaves alone, can be
  // told afterwards.
  void showPanels(bool shownNow) {
    for (GameObject* panel : {vehiclePanels[0], vehiclePanels[1], propPanel}) panel->setActive(shownNow);
  }
  // The panels shown, as "V0 V1 P".
  std::string shownPanels() const {
    // Each name brings its own leading space, so the expected texts start with a space, as in " V0
    // P", and no panel shown gives an empty string.
    std::string out;
    if (shown(*vehiclePanels[0])) out += " V0";
    if (shown(*vehiclePanels[1])) out += " V1";
    if (shown(*propPanel)) out += " P";
    return out;
  }

  ButtonColor* tabs = nullptr;
  GameObject* vehicleTab = nullptr;
  GameObject* propTab = nullptr;
  std::array<GameObject*, 2> vehiclePanels{};
  GameObject* propPanel = nullptr;
};

TEST_F(TabsTest, ATabTapColoursTheTabsAndShowsOnlyItsPanel) {
  // No character stored yet: the vehicle panel of the other three characters.
  tabs->ColorChange(0);
  EXPECT_EQ(shownPanels(), " V0");

  struct Case {
    int argument;
    std::string_view character;
    Color vehicleTab;
    Color propTab;
    std::string_view panels;
  };
  // Argument 0 selects the vehicle tab; 1 and even -3 select the prop tab, whatever the character.
  // The character only picks between the vehicle panels, and its case counts: "DL" gives V1, but
  // "dl" gives V0 like any other name.
  const Case cases[] = {
      {0, "DL", kGrey, kWhite, " V1"},  {0, "Kiv", kGrey, kWhite, " V0"}, {0, "dl", kGrey, kWhite, " V0"},
      {1, "DL", kWhite, kGrey, " P"},   {1, "Mipa", kWhite, kGrey, " P"}, {-3, "Tobu", kWhite, kGrey, " P"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.argument << ' ' << c.character);
    // The character is stored before the tap because the same component serves every case and must
    // follow the current value.
    store.setString(model::keys::SelectedCharacter, c.character);
    // With all panels shown beforehand, those absent from the expected text must have been hidden
    // by this very call.
    showPanels(true);
    tabs->ColorChange(c.argument);
    EXPECT_EQ(colour(vehicleTab), c.vehicleTab);
    EXPECT_EQ(colour(propTab), c.propTab);
    EXPECT_EQ(shownPanels(), c.panels);
  }
  // Also proves the wiring: a handle left unset in the fixture would make the cases above less
  // telling.
  EXPECT_FALSE(support::logged("missing object"));
}

TEST_F(TabsTest, TheGiftKindOnlyColoursTheTabs) {
  struct Case {
    std::string_view kind;
    Color vehicleTab;
    Color propTab;
  };
  // Only the exact word "VEHICLE" selects the vehicle tab; anything else, the empty string
  // included, falls to the prop tab.
  const Case cases[] = {
      {"VEHICLE", kGrey, kWhite},
      {"PROP", kWhite, kGrey},
      {"", kWhite, kGrey},
      {"VECHICLE", kWhite, kGrey},  // the outfit's word is no gift kind
  };
  // Both starting states are needed: all shown would miss a call that shows a panel, and all
  // hidden would miss one that hides a panel.
  for (bool panelsShown : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << '"' << c.kind << "\" panels shown " << panelsShown);
      showPanels(panelsShown);
      tabs->WhichPanelShoudAppear(c.kind);
      EXPECT_EQ(colour(vehicleTab), c.vehicleTab);
      EXPECT_EQ(colour(propTab), c.propTab);
      EXPECT_EQ(shownPanels(), panelsShown ? " V0 V1 P" : "");
    }
  }
}

TEST_F(TabsTest, AllHideHidesEveryPanel) {
  tabs->allHide();
  EXPECT_EQ(shownPanels(), "");
}

TEST_F(TabsTest, ATabWithoutAnImageIsSkippedWithADebugLine) {
  GameObject& bare = make("BareTab");
  // Replaces the wired prop tab by a button whose object has no Image, so propTab no longer takes
  // part in this test.
  tabs->prop = handleOf(bare.addBehaviour<Button>());
  settle();
  tabs->ColorChange(1);
  // The missing Image must not cut the call short: the other tab is still coloured and the prop
  // panel still chosen.
  EXPECT_EQ(colour(vehicleTab), kWhite);
  EXPECT_EQ(shownPanels(), " P");
  EXPECT_TRUE(support::logged("ButtonColor.prop"));
}

// ---- The headgear and car picker.

using Objects = engine::Handle<GameObject> PanelOpener::*;

// One row of a slot table: the handler to call, the field that keeps the tapped picture, the
// changer that appears and the placeholder that gives way to it. Member pointers let one loop
// drive all six handlers. Despite its plural name, an Objects value points to a single handle
// field.
struct Slot {
  void (PanelOpener::*tap)(Button&);
  engine::SpriteRef PanelOpener::*picture;
  Objects changer;
  Objects placeholder;
  const char* name;
};

// The order fixes the numbers shownOf prints: the goggle changers are 1 and 2, the helmate
// changers 3 to 6.
constexpr std::array<Objects, 6> kHeadgearChangers{
    &PanelOpener::GoggleChanger,   &PanelOpener::GoggleChanger2,  &PanelOpener::HelmateChanger,
    &PanelOpener::HelmateChanger2, &PanelOpener::HelmateChanger3, &PanelOpener::HelmateChanger4};
constexpr std::array<Objects, 6> kGoggles{&PanelOpener::Goggle1, &PanelOpener::Goggle2, &PanelOpener::Goggle3,
                                          &PanelOpener::Goggle4, &PanelOpener::Goggle5, &PanelOpener::Goggle6};
constexpr std::array<Objects, 6> kCarChangers{&PanelOpener::CarChanger1, &PanelOpener::CarChanger2,
                                              &PanelOpener::CarChanger3, &PanelOpener::CarChanger4,
                                              &PanelOpener::CarChanger5, &PanelOpener::CarChanger6};
// Kept in the same order as kCarChangers, since the car test pairs the two arrays by index.
constexpr std::array<Objects, 6> kCarDummies{&PanelOpener::Vehicle1Dummy, &PanelOpener::Vehicle2Dummy,
                                             &PanelOpener::Vehicle3Dummy, &PanelOpener::Vehicle4Dummy,
                                             &PanelOpener::Vehicle5Dummy, &PanelOpener::Vehicle6Dummy};

// A PanelOpener with an object behind every handle the tests use. The changers also carry a
// SpriteRenderer, because a tap puts the slot's picture there.
class PickerTest : public support::SceneFixture {
protected:
  PickerTest() {
    GameObject& root = make("Picker");
    picker = &root.addBehaviour<PanelOpener>();
    for (Objects field : {&PanelOpener::GogglesPanel, &PanelOpener::HelmatesPanel, &PanelOpener::PanelImage,
                          &PanelOpener::Drumlo1, &PanelOpener::PGoggle, &PanelOpener::PVechicle}) {
      wire(field);
    }
    for (Objects field : kGoggles) wire(field);
    for (Objects field : kCarDummies) wire(field);
    for (Objects field : kHeadgearChangers) wire(field).addBehaviour<engine::SpriteRenderer>();
    for (Objects field : kCarChangers) wire(field).addBehaviour<engine::SpriteRenderer>();
    settle();
  }

  // Returns the new object so that the caller can add a behaviour to it in the same statement.
  GameObject& wire(Objects field) {
    GameObject& object = make("part");
    picker->*field = object.handle();
    return object;
  }
  // Follows the handle without a null check, so the field must have been wired first.
  GameObject& of(Objects field) const { return *(picker->*field).get(); }
  // The picture sits in an Image on the button's own object, which is where the tap handlers look
  // for it.
  Button& slotButton(const std::string& pictureName) {
    GameObject& object = make(pictureName + " slot");
    object.addBehaviour<Image>(engine::makeSprite(pictureName, "headgear"));
    Button& button = object.addBehaviour<Button>();
    settle();
    return button;
  }
  // Which of the six objects are shown, as "1 4".
  std::string shownOf(const std::array<Objects, 6>& fields) const {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      // Numbers count from one, so index 4 prints as " 5".
      if (shown(of(fields[i]))) out += " " + std::to_string(i + 1);
    }
    return out;
  }

  PanelOpener* picker = nullptr;
};

TEST_F(PickerTest, TheTwoHeadgearPanelsSwapWithTheirMarkers) {
  picker->openGogglesPanel();
  EXPECT_FALSE(shown(of(&PanelOpener::PGoggle)));
  EXPECT_TRUE(shown(of(&PanelOpener::GogglesPanel)));
  EXPECT_FALSE(shown(of(&PanelOpener::HelmatesPanel)));
  EXPECT_TRUE(shown(of(&PanelOpener::PVechicle)));

  // Starting from the state the first call left, all four objects must flip, which shows that each
  // call both shows and hides.
  picker->openHelmatesPanel();
  EXPECT_TRUE(shown(of(&PanelOpener::PGoggle)));
  EXPECT_FALSE(shown(of(&PanelOpener::GogglesPanel)));
  EXPECT_TRUE(shown(of(&PanelOpener::HelmatesPanel)));
  EXPECT_FALSE(shown(of(&PanelOpener::PVechicle)));
}

TEST_F(PickerTest, EachHeadgearSlotShowsOneChangerInPlaceOfOnePlaceholder) {
  // The pairing does not follow the slot numbers: slot 1 fills sprite2, shows HelmateChanger3 and
  // hides Goggle6, while slot 2 fills sprite1, shows HelmateChanger and hides Goggle1. Keep the
  // rows as they are rather than sorting them.
  const Slot slots[] = {
      {&PanelOpener::changeImg1, &PanelOpener::sprite2, &PanelOpener::HelmateChanger3, &PanelOpener::Goggle6, "1"},
      {&PanelOpener::changeImg2, &PanelOpener::sprite1, &PanelOpener::HelmateChanger, &PanelOpener::Goggle1, "2"},
      {&PanelOpener::changeImg3, &PanelOpener::sprite3, &PanelOpener::HelmateChanger4, &PanelOpener::Goggle2, "3"},
      {&PanelOpener::changeImg4, &PanelOpener::sprite4, &PanelOpener::HelmateChanger2, &PanelOpener::Goggle3, "4"},
      {&PanelOpener::changeImg5, &PanelOpener::sprite5, &PanelOpener::GoggleChanger2, &PanelOpener::Goggle4, "5"},
      {&PanelOpener::changeImg6, &PanelOpener::sprite6, &PanelOpener::GoggleChanger, &PanelOpener::Goggle5, "6"},
  };
  for (const Slot& slot : slots) {
    SCOPED_TRACE(std::string("changeImg") + slot.name);
    for (Objects field : kGoggles) of(field).setActive(false);  // the tap must bring the others back
    // The picture name differs for each slot, so a sprite left over from the previous turn cannot
    // pass for the new one.
    Button& button = slotButton(std::string("Helmet") + slot.name);
    // Called through a reference: GCC 12's undefined-behaviour checker misreads `picker->*tap`
    // on a fixture member and stops the test.
    PanelOpener& opener = *picker;
    (opener.*slot.tap)(button);

    const engine::SpriteRef& picture = button.gameObject().getBehaviour<Image>()->sprite;
    EXPECT_EQ(picker->*slot.picture, picture);
    EXPECT_EQ(of(slot.changer).getBehaviour<engine::SpriteRenderer>()->sprite, picture);
    // Changers are not reset between turns: the first tap must hide five that started shown, and
    // later taps must hide the one shown before.
    for (Objects changer : kHeadgearChangers) EXPECT_EQ(shown(of(changer)), changer == slot.changer);
    for (Objects goggle : kGoggles) EXPECT_EQ(shown(of(goggle)), goggle != slot.placeholder);
  }
  EXPECT_FALSE(support::logged("missing object"));
}

TEST_F(PickerTest, AnotherHeadgearSlotPutsBackWhatTheLastOneReplaced) {
  picker->changeImg2(slotButton("Helmet2"));
  EXPECT_TRUE(shown(of(&PanelOpener::HelmateChanger)));
  EXPECT_FALSE(shown(of(&PanelOpener::Goggle1)));

  // Nothing is reset between the two taps, so this one has to undo the first itself.
  picker->changeImg1(slotButton("Helmet1"));
  EXPECT_FALSE(shown(of(&PanelOpener::HelmateChanger)));
  EXPECT_TRUE(shown(of(&PanelOpener::Goggle1)));
  EXPECT_TRUE(shown(of(&PanelOpener::HelmateChanger3)));
  EXPECT_FALSE(shown(of(&PanelOpener::Goggle6)));
  // HelmateChanger3 is fifth in kHeadgearChangers, hence " 5"; of the goggles only the sixth is
  // missing.
  EXPECT_EQ(shownOf(kHeadgearChangers), " 5");
  EXPECT_EQ(shownOf(kGoggles), " 1 2 3 4 5");
}

TEST_F(PickerTest, EachCarSlotShowsItsChangerInPlaceOfItsPlaceholder) {
  // Unlike the headgear, the cars pair up by number: slot 3 fills vehSprite3, shows CarChanger3
  // and hides Vehicle3Dummy.
  const Slot slots[] = {
      {&PanelOpener::changeVehicle, &PanelOpener::vehSprite1, kCarChangers[0], kCarDummies[0], "1"},
      {&PanelOpener::changeVehicle2, &PanelOpener::vehSprite2, kCarChangers[1], kCarDummies[1], "2"},
      {&PanelOpener::changeVehicle3, &PanelOpener::vehSprite3, kCarChangers[2], kCarDummies[2], "3"},
      {&PanelOpener::changeVehicle4, &PanelOpener::vehSprite4, kCarChangers[3], kCarDummies[3], "4"},
      {&PanelOpener::changeVehicle5, &PanelOpener::vehSprite5, kCarChangers[4], kCarDummies[4], "5"},
      {&PanelOpener::changeVehicle6, &PanelOpener::vehSprite6, kCarChangers[5], kCarDummies[5], "6"},
  };
  for (const Slot& slot : slots) {
    SCOPED_TRACE(std::string("car slot ") + slot.name);
    // Both objects are set to the opposite of what the tap must leave, so every turn proves the
    // change anew.
    of(&PanelOpener::PanelImage).setActive(true);
    of(&PanelOpener::Drumlo1).setActive(false);
    Button& button = slotButton(std::string("Car") + slot.name);
    PanelOpener& opener = *picker;
    (opener.*slot.tap)(button);

    const engine::SpriteRef& picture = button.gameObject().getBehaviour<Image>()->sprite;
    EXPECT_EQ(picker->*slot.picture, picture);
    EXPECT_EQ(of(slot.changer).getBehaviour<engine::SpriteRenderer>()->sprite, picture);
    // The slot's name doubles as its changer's position, so slot 3 expects exactly " 3".
    EXPECT_EQ(shownOf(kCarChangers), std::string(" ") + slot.name);
    // The dummies are not reset either, so the one hidden by the previous slot must be back by
    // now.
    for (Objects dummy : kCarDummies) EXPECT_EQ(shown(of(dummy)), dummy != slot.placeholder);
    EXPECT_FALSE(shown(of(&PanelOpener::PanelImage)));
    EXPECT_TRUE(shown(of(&PanelOpener::Drumlo1)));
  }
  // Cars and headgear are separate pickers.
  EXPECT_EQ(shownOf(kHeadgearChangers), " 1 2 3 4 5 6");
}

TEST_F(PickerTest, ASlotButtonWithoutAnImageChangesNothing) {
  GameObject& bare = make("bare slot");
  Button& button = bare.addBehaviour<Button>();
  settle();
  picker->changeVehicle3(button);
  picker->changeImg3(button);
  // A tap that went through would leave a single changer shown, so all six still showing means the
  // handler stopped before touching them.
  EXPECT_EQ(shownOf(kCarChangers), " 1 2 3 4 5 6");
  EXPECT_TRUE(shown(of(&PanelOpener::PanelImage)));
  EXPECT_EQ(picker->vehSprite3, nullptr);
  EXPECT_TRUE(support::logged("has no image"));
}

}  // namespace
