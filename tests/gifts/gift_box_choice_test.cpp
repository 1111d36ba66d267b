/*
 * Checks the guard that lets one box be chosen per showing of the gift overlay. A grant goes in
 * through the receiver, a tap goes through the button to choose, and the results are read from the
 * store, the pictures, the glows and the cubby canvas. Two seconds must pass before a tap has its
 * effect, and OnBack then closes the cubby, which makes room for the next grant.
 */
#include "gifts/gift_box_choice.hpp"

#include <string>

#include "engine/tween.hpp"
#include "tests/gifts/gifts_scene.hpp"

namespace gifts::testing {
namespace {

// The overlay as the game builds it: a tap on a box goes through the one-choice guard, and each
// box has a glow behind it.
class GiftBoxChoiceTest : public GiftsScene {
protected:
  GiftBoxChoiceTest() {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      auto* button = boxes[i]->getBehaviour<engine::Button>();
      button->onClick.clear();
      // The listeners already on the button are cleared first, so a tap reaches the box only
      // through choose. The index is captured by value because the listener outlives the loop.
      button->onClick.addListener([this, i] { choice.choose(i); });
      choice.boxes[i] = handleTo(*boxes[i]->getBehaviour<GiftsOnClickAnimation>());
      engine::GameObject& glow = make("Glow" + std::to_string(i + 1), &overlay);
      glow.setActive(false);
      choice.glows[i] = glow.handle();
    }
    store.setString("DL", "DL");
    settle();
  }

  [[nodiscard]] bool tappable(std::size_t box) const {
    return boxes[box]->getBehaviour<engine::Button>()->interactable;
  }
  [[nodiscard]] bool glowing(std::size_t box) const { return choice.glows[box].get()->activeSelf(); }
  [[nodiscard]] int ownedVehicles() const {
    int count = 0;
    for (int n = 1; n <= 6; ++n) count += owns("VEHICLE", n) ? 1 : 0;
    return count;
  }

  // Declared in the derived class, so it is initialised after the base has built the overlay it is
  // attached to and before the constructor body wires it up.
  GiftBoxChoice& choice = overlay.addBehaviour<GiftBoxChoice>();
};

TEST_F(GiftBoxChoiceTest, TheChosenBoxAnswersAtOnceAndTheOtherTakesNoTap) {
  receiver.OpenGiftBoxes("JP");
  step();
  const std::string taken = boxPicture(1);
  const std::string other = boxPicture(0);

  tapBox(1);
  step(2);
  EXPECT_TRUE(boxes[1]->getBehaviour<engine::AudioSource>()->isPlaying());
  EXPECT_TRUE(glowing(1));
  EXPECT_FALSE(glowing(0));
  EXPECT_NE(boxes[1]->transform().localScale().y, 1.0f) << "the box squashes under the finger";
  EXPECT_FALSE(tappable(0));
  EXPECT_FALSE(tappable(1));
  EXPECT_LT(boxImage(0).color.a, 1.0f) << "the box not chosen steps back";

  // A second tap, on either box, within the two seconds: still one gift.
  tapBox(0);
  // Calling choose directly goes round the button's interactable flag, so this proves that the
  // guard itself refuses a second choice.
  choice.choose(0);
  advance(2.2f);
  EXPECT_EQ(ownedVehicles(), 1);
  EXPECT_TRUE(owns("VEHICLE", taken.back() - '0'));
  EXPECT_EQ(leftBehind("VEHICLE"), std::string(1, other.back()));
  EXPECT_TRUE(canvas.activeSelf());
}

TEST_F(GiftBoxChoiceTest, TheNextGrantOffersBothBoxesAfresh) {
  receiver.OpenGiftBoxes("JP");
  step();
  tapBox(0);
  advance(2.2f);
  receiver.OnBack();
  step();
  ASSERT_FALSE(overlay.activeSelf());

  // With this key set, the next grant for the same episode is a grant of props, so the vehicle
  // count below stays at 1 after the second box is taken.
  store.setString("6ITEMSOPENED_JP", "YES");
  receiver.OpenGiftBoxes("JP");
  step();
  EXPECT_TRUE(tappable(0));
  EXPECT_TRUE(tappable(1));
  EXPECT_FALSE(glowing(0));
  EXPECT_EQ(boxImage(1).color, kWhite);
  EXPECT_EQ(boxes[0]->transform().localScale().x, 1.0f);
  tapBox(1);
  advance(2.2f);
  EXPECT_EQ(ownedVehicles(), 1);
  EXPECT_EQ(store.getString("VEHICLEORPROP"), "PROP");
}

TEST_F(GiftBoxChoiceTest, AGrantThatComesWhileTheBoxesAreUpWaitsItsTurn) {
  receiver.OpenGiftBoxes("JP");
  step();
  const std::string firstOffer = boxPicture(0);
  store.setString("6ITEMSOPENED_BB", "YES");
  receiver.OpenGiftBoxes("BB");  // the six-item box of another episode, close behind
  step();
  // The waiting grant must not touch the stored kind yet: the first tap is still to come, and it
  // has to be recorded as a vehicle.
  EXPECT_EQ(store.getString("VEHICLEORPROP"), "VEHICLE");
  EXPECT_EQ(boxPicture(0), firstOffer) << "the boxes on screen keep their gifts";

  tapBox(0);
  advance(2.2f);
  EXPECT_EQ(ownedVehicles(), 1);
  receiver.OnBack();
  step();
  EXPECT_TRUE(overlay.activeSelf()) << "the waiting grant comes once the cubby has closed";
  EXPECT_EQ(store.getString("VEHICLEORPROP"), "PROP");
  EXPECT_EQ(boxPicture(1).substr(0, 4), "Prop");
  EXPECT_TRUE(tappable(1));

  tapBox(1);
  advance(2.2f);
  receiver.OnBack();
  step();
  EXPECT_FALSE(overlay.activeSelf()) << "two grants, two showings, no more";
}

}  // namespace
}  // namespace gifts::testing
