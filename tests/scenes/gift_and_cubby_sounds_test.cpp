// A gift earned is heard from the boxes' arrival to the outfit going on: the fanfare and the
// rustle as the boxes come, the chosen box opening and sparkling, and in the cubby the tabs, the
// try-on and the dressing table's drawers, each with its own sound; none is ticked over.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/audio.hpp"
#include "gifts/gifts_receiver_box.hpp"
#include "model/store_keys.hpp"
#include "scenes/build_list.hpp"
#include "scenes/sounds.hpp"
#include "shell/press_answer.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

class GiftAndCubbySoundsTest : public support::SceneFixture {
protected:
  void SetUp() override {
    store.setString(model::keys::SelectedCharacter, "Kiv");
    world.setBuildList(scenes::gameBuildList());
    world.loadScene(0);
    advance(0.6f);
    receiver = world.findBehaviour<gifts::GiftsReceiverBox>();
    ASSERT_NE(receiver, nullptr);
  }

  engine::GameObject& named(std::string_view name) const {
    engine::GameObject* object = world.find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object;
  }

  static void expectSounding(const engine::GameObject& object, std::string_view sound) {
    const auto* source = object.getBehaviour<engine::AudioSource>();
    ASSERT_NE(source, nullptr) << object.name();
    EXPECT_EQ(source->clip(), scenes::sound(sound)) << object.name();
    EXPECT_TRUE(source->isPlaying()) << object.name() << " " << sound;
  }

  [[nodiscard]] engine::AudioSource& tick() const { return *world.findBehaviour<shell::PressAnswer>()->tick.get(); }
  [[nodiscard]] bool ticking() const { return tick().isPlaying(); }

  // Presses a button and checks, in the frame of the press, that the tick leaves it to its own
  // sound; the click comes with the release.
  void tapOwnSounding(engine::GameObject& button) {
    tick().stop();  // the tick of an earlier tap may not have finished
    press(button);
    EXPECT_FALSE(ticking()) << button.name();
    release(button);
  }

  gifts::GiftsReceiverBox* receiver = nullptr;
};

TEST_F(GiftAndCubbySoundsTest, TheBoxesTheCubbyTabsTheTryOnAndTheDressingTableEachHaveTheirSound) {
  receiver->OpenGiftBoxes("BA");
  step();
  expectSounding(receiver->gameObject(), "reward");
  expectSounding(named("GiftBoxes"), "gift_rustle");

  engine::GameObject& box = named("GiftBox1");
  tapOwnSounding(box);
  expectSounding(box, "gift_tap");
  advance(0.2f);
  expectSounding(named("GiftBoxes"), "gift_sparkle");
  advance(2.2f);
  ASSERT_NE(world.find("MainCanvas"), nullptr) << "the cubby opened on the gift";

  engine::GameObject& propTab = named("PropTab");
  tapOwnSounding(propTab);
  expectSounding(propTab, "cubby_rustle");
  engine::GameObject& vehicleTab = named("VehicleTab");
  tapOwnSounding(vehicleTab);
  expectSounding(vehicleTab, "cubby_rustle");

  // The vehicle just taken is the one shown in its panel.
  engine::GameObject* owned = nullptr;
  for (int n = 1; n <= 6 && !owned; ++n) owned = world.find("Vehicle" + std::to_string(n));
  ASSERT_NE(owned, nullptr);
  tapOwnSounding(*owned);
  expectSounding(*owned, "cubby_try_on");

  tap(named("GogglesButton"));
  expectSounding(named("GogglesPanel"), "cubby_box_open");

  // The dressing table offers the car just taken; choosing it sparkles on its slot.
  tap(named("CarsButton"));
  expectSounding(named("CarsPanel"), "cubby_box_open");
  engine::GameObject* car = nullptr;
  for (int n = 1; n <= 6 && !car; ++n) car = world.find("CarsPanelSlot" + std::to_string(n));
  ASSERT_NE(car, nullptr);
  tapOwnSounding(*car);
  expectSounding(*car, "cubby_sparkle");
}

// Leaving the cubby by its button has no sound of its own: the general tick answers it.
TEST_F(GiftAndCubbySoundsTest, AButtonWithoutASoundOfItsOwnStillTicks) {
  receiver->OpeningCubbyPanel();
  step();
  press(named("LeaveButton"));
  EXPECT_TRUE(ticking());
}

}  // namespace
