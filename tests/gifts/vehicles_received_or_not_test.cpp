/*
 * Checks the owned-gifts display in the cubby: which items appear for the stored ownership keys,
 * how twin items of the two vehicle panels follow each other, which panel opens after a second,
 * and where the worn mark sits. The cases open the cubby by activating the canvas and running a
 * frame, since items are refreshed while the canvas is active. Tab colours serve as input to the
 * choice of panel, so they are set before the cubby opens.
 */
#include <array>
#include <string>

#include "tests/gifts/gifts_scene.hpp"
#include "tests/support/quiet_log.hpp"

namespace gifts::testing {
namespace {

class OwnedGiftsTest : public GiftsScene {
protected:
  // One frame runs after the activation, so that the refresh has happened before the caller looks
  // at the items.
  void openCubby() {
    canvas.setActive(true);
    step();
  }
  // The parameter hides the member of the same name, so the tab object has to be reached through
  // this.
  void selectTabs(bool vehicleTab) {
    tabImage(this->vehicleTab).color = vehicleTab ? kGrey : kWhite;
    tabImage(propTab).color = vehicleTab ? kWhite : kGrey;
  }
  [[nodiscard]] std::array<bool, 3> panelsShown() const {
    return {vehiclePanels[0]->activeSelf(), vehiclePanels[1]->activeSelf(), propPanel.activeSelf()};
  }
};

TEST_F(OwnedGiftsTest, OwnedGiftsShowInBothVehiclePanelsAndThePropPanel) {
  own("VEHICLE", 2);
  own("PROP", 5);
  openCubby();
  for (std::size_t i = 0; i < vehicleItems.size(); ++i) {
    // Vehicle 2 is index 1 in the first panel and 1 + 6 = 7 in the DL panel.
    EXPECT_EQ(vehicleItems[i]->activeSelf(), i == 1 || i == 7) << "vehicle item " << i;
  }
  for (std::size_t i = 0; i < propItems.size(); ++i) EXPECT_EQ(propItems[i]->activeSelf(), i == 4) << "prop item " << i;
}

// Presence of the key decides, so the text NO and the integer 0 both count as owned. Vehicle 6
// shows at indexes 5 and 11.
TEST_F(OwnedGiftsTest, AnyValueUnderAnOwnershipKeyCounts) {
  store.setString("EXISTED_PROP_3", "NO");
  store.setInt("EXISTED_VEHICLE_6", 0);
  openCubby();
  EXPECT_TRUE(propItems[2]->activeSelf());
  EXPECT_TRUE(vehicleItems[5]->activeSelf());
  EXPECT_TRUE(vehicleItems[11]->activeSelf());
}

TEST_F(OwnedGiftsTest, NothingRefreshesWhileTheCubbyIsClosed) {
  own("VEHICLE", 1);
  step(3);
  EXPECT_FALSE(vehicleItems[0]->activeSelf());
}

TEST_F(OwnedGiftsTest, AGiftTakenWhileTheCubbyIsOpenShowsWithinAFrame) {
  openCubby();
  own("PROP", 1);
  step();
  EXPECT_TRUE(propItems[0]->activeSelf());
}

// Prop 4 has no ownership key here, so a refresh that copied ownership straight into the active
// flag would hide it. The display only switches items on.
TEST_F(OwnedGiftsTest, TheRefreshNeverHidesAnItem) {
  propItems[3]->setActive(true);
  openCubby();
  EXPECT_TRUE(propItems[3]->activeSelf());
}

// Nothing is owned in the store, so the twins can only follow the active flags. It works both
// ways: index 9 shows index 3, and index 2 shows index 8. The pair 0 and 6 guards against showing
// everything.
TEST_F(OwnedGiftsTest, AnItemShownByTheSceneShowsItsTwin) {
  vehicleItems[6 + 3]->setActive(true);
  vehicleItems[2]->setActive(true);
  openCubby();
  EXPECT_TRUE(vehicleItems[3]->activeSelf());
  EXPECT_TRUE(vehicleItems[6 + 2]->activeSelf());
  EXPECT_FALSE(vehicleItems[0]->activeSelf());
  EXPECT_FALSE(vehicleItems[6]->activeSelf());
}

TEST_F(OwnedGiftsTest, TwinsFollowEachOtherAlsoInsideAHiddenPanel) {
  openCubby();
  vehicleItems[4]->setActive(true);
  // Calls the refresh directly instead of waiting for a frame; the panels are still hidden at this
  // point, and the item's own flag is enough to show index 10.
  display.DrumloVehiclesAndProps();
  EXPECT_TRUE(vehicleItems[10]->activeSelf());
}

TEST_F(OwnedGiftsTest, AnEmptyItemSlotIsReportedOnceAndSkipped) {
  // Slot 7 is the twin of index 1, so owning vehicle 2 leads the display to the empty handle on
  // every refresh. Six frames run in all, and still only one line may be logged.
  display.vehicles[7] = {};
  own("VEHICLE", 2);
  openCubby();
  step(5);
  EXPECT_TRUE(vehicleItems[1]->activeSelf());
  int lines = 0;
  for (const std::string& line : support::loggedLines()) {
    lines += line.find("panel item to show is missing") != std::string::npos;
  }
  EXPECT_EQ(lines, 1);
}

struct PanelCase {
  const char* name;
  bool vehicleTabGrey;
  const char* character;  // nullptr: none stored
  std::array<bool, 3> shown;  // VehiclesPanel[0], VehiclesPanel[1], PropsPanel
};

class PanelAfterOneSecond : public OwnedGiftsTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelAfterOneSecond, ChosenByTheVehicleTabsColourAndTheCharacter) {
  const PanelCase& c = GetParam();
  if (c.character) store.setString("DL", c.character);
  selectTabs(c.vehicleTabGrey);
  // selectTabs left the prop tab grey. Turning it white again lets the last check prove that the
  // display itself marks the prop tab.
  if (!c.vehicleTabGrey) tabImage(propTab).color = kWhite;  // both white: the last visit chose nothing
  openCubby();
  // The checks at 0.9 s and 1.1 s bracket the one-second wait.
  advance(0.9f);
  EXPECT_EQ(panelsShown(), (std::array<bool, 3>{false, false, false})) << "no panel in the first second";
  advance(0.2f);
  EXPECT_EQ(panelsShown(), c.shown);
  EXPECT_EQ(tabImage(vehicleTab).color, c.vehicleTabGrey ? kGrey : kWhite) << "the vehicle tab keeps its colour";
  EXPECT_EQ(tabImage(propTab).color, c.vehicleTabGrey ? kWhite : kGrey);
}

// The character matters only while the vehicle tab is grey: DL gets the second panel, and the
// others, or no stored character, get the first. A white vehicle tab leads to the props for DL and
// Tobu alike.
INSTANTIATE_TEST_SUITE_P(
    OwnedGifts, PanelAfterOneSecond,
    ::testing::Values(PanelCase{"VehicleTabForDL", true, "DL", {false, true, false}},
                      PanelCase{"VehicleTabForKiv", true, "Kiv", {true, false, false}},
                      PanelCase{"VehicleTabForMipa", true, "Mipa", {true, false, false}},
                      PanelCase{"VehicleTabWithoutCharacter", true, nullptr, {true, false, false}},
                      PanelCase{"WhiteVehicleTabForDL", false, "DL", {false, false, true}},
                      PanelCase{"WhiteVehicleTabForTobu", false, "Tobu", {false, false, true}}),
    [](const ::testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

// The colour differs from the grey only by 0.01 in alpha, yet the props open although DL is
// stored.
TEST_F(OwnedGiftsTest, ANearlyGreyVehicleTabCountsAsWhite) {
  store.setString("DL", "DL");
  tabImage(vehicleTab).color = {0.5f, 0.5f, 0.5f, 0.99f};
  openCubby();
  advance(1.1f);
  EXPECT_EQ(panelsShown(), (std::array<bool, 3>{false, false, true}));
}

TEST_F(OwnedGiftsTest, ClosingTheCubbyHidesEveryPanelAndEndsThePendingChoice) {
  selectTabs(true);
  store.setString("DL", "DL");
  openCubby();
  advance(1.1f);
  // Two more panels are forced on beside the one the display chose, so closing has to hide all
  // three and not just its own choice.
  propPanel.setActive(true);
  vehiclePanels[0]->setActive(true);
  canvas.setActive(false);
  EXPECT_EQ(panelsShown(), (std::array<bool, 3>{false, false, false}));

  openCubby();
  // The first opening is cut off after 0.5 s. Were its wait still running, it would end about 0.5
  // s into the second opening and show a panel before the check at 0.7 s. The second opening's own
  // wait has ended by 1.1 s.
  advance(0.5f);
  canvas.setActive(false);
  openCubby();
  advance(0.7f);
  EXPECT_EQ(panelsShown(), (std::array<bool, 3>{false, false, false})) << "the earlier opening's second has ended";
  advance(0.4f);
  EXPECT_EQ(panelsShown(), (std::array<bool, 3>{false, true, false}));
}

TEST_F(OwnedGiftsTest, AGiftBoxTapOpensThePanelOfItsKind) {
  store.setString("DL", "Kiv");
  for (const char* kind : {"PROP", "VEHICLE"}) {
    store.setString("VEHICLEORPROP", kind);
    overlay.setActive(true);
    showOnBox(0, std::string(kind) == "PROP" ? "Prop3" : "TKVehic3");
    // This covers the two seconds until the gift is recorded; the further 1.1 s below cover the
    // display's own wait before it shows a panel.
    takeBox(0);
    advance(1.1f);
    EXPECT_EQ(panelsShown(), (std::string(kind) == "PROP" ? std::array<bool, 3>{false, false, true}
                                                          : std::array<bool, 3>{true, false, false}))
        << kind;
    // Going back closes the cubby, so the second kind starts with hidden panels and a new wait.
    receiver.OnBack();
  }
}

class WornMark : public OwnedGiftsTest, public ::testing::WithParamInterface<bool> {};

// Both operations receive the same prop button, so each has to clear vehicles and props alike. One
// leftover is the mark's own colour and the other an arbitrary tint; both must return to white,
// and only the tapped item ends up half-transparent black.
TEST_P(WornMark, MovesToTheTappedItemWhicheverOperationTheSceneBinds) {
  openCubby();
  itemImage(vehicleItems[3]).color = {0.0f, 0.0f, 0.0f, 0.5f};
  itemImage(propItems[0]).color = {0.2f, 0.3f, 0.4f, 1.0f};
  engine::Button& tapped = *propItems[5]->getBehaviour<engine::Button>();
  if (GetParam()) {
    display.FadeOutColorOfVechicles(tapped);
  } else {
    display.FadeOutColorOfProps(tapped);
  }
  for (engine::GameObject* item : vehicleItems) EXPECT_EQ(itemImage(item).color, kWhite) << item->name();
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(itemImage(propItems[i]).color, kWhite) << i;
  EXPECT_EQ(itemImage(propItems[5]).color, (engine::Color{0.0f, 0.0f, 0.0f, 0.5f}));
}

INSTANTIATE_TEST_SUITE_P(OwnedGifts, WornMark, ::testing::Bool());

// Old marks are cleared even when the new one has no image to go on; the missing image only leads
// to a log line.
TEST_F(OwnedGiftsTest, AWornMarkOnAButtonWithoutAnImageIsReported) {
  engine::GameObject& bare = make("Bare");
  auto& button = bare.addBehaviour<engine::Button>();
  settle();
  itemImage(vehicleItems[0]).color = engine::Color::black();
  display.FadeOutColorOfProps(button);
  EXPECT_EQ(itemImage(vehicleItems[0]).color, kWhite);
  EXPECT_TRUE(support::logged("the tapped item has no image"));
}

}  // namespace
}  // namespace gifts::testing
