/*
 * Checks a behaviour that moves a floating character up and down between point heights and drives
 * the animator of its shadow. The outfit in the store decides whether it hovers at all. Tests
 * write an outfit with wear() and heights with addPoints(), then settle() starts the behaviour and
 * step() runs frames. Points and the starting selection are set before settling, while one test
 * changes the outfit mid-hover to show that it is read again.
 */
#include "motion/move_up_down.hpp"

#include <optional>
#include <string_view>
#include <vector>

#include "engine/animator.hpp"
#include "engine/math.hpp"
#include "model/character_states.hpp"
#include "model/store_keys.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using engine::GameObject;
using engine::Vec3;

// A hovering character: points at the given heights (and off to the side, which must not
// matter), and a shadow animator that knows both floating states.
class MoveUpDownTest : public support::SceneFixture {
protected:
  GameObject& character = make("Character");
  GameObject& shadowObject = make("Shadow");
  engine::Animator& shadow = shadowObject.addBehaviour<engine::Animator>();
  motion::MoveUpDown& hover = character.addBehaviour<motion::MoveUpDown>();

  MoveUpDownTest() {
    shadow.addState(std::string(model::states::ChatShadow_Anim));
    shadow.addState(std::string(model::states::Char_GShadow_Big));
    hover.Shadow = engine::Handle<engine::Animator>(shadow.handle().id());
    // The step counts in the tests rest on this speed: at 60 frames a second, 3.0 / 60 = 0.05, so
    // ten frames cover 0.5.
    hover.moveSpeed = 3.0f;  // 0.05 a frame
    character.transform().setPosition({2.0f, 0.0f, 0.0f});
  }
  void addPoints(const std::vector<float>& heights) {
    for (const float height : heights) {
      GameObject& point = make("Point");
      point.transform().setPosition({-5.0f, height, 0.0f});
      hover.points.push_back(point.handle());
    }
  }
  // Writes straight to the store, so unknown words and numbers outside 1 to 6 can be set up as
  // well.
  void wear(std::string_view kind, int number) {
    store.setString(model::keys::VORPNAME, kind);
    store.setInt(model::keys::VechicleOrPropNumber, number);
  }
  [[nodiscard]] Vec3 position() const { return character.transform().position(); }
};

struct OutfitCase {
  std::optional<std::string_view> kind;  // nullopt: never written
  int number;
  std::optional<std::string_view> shadowState;  // nullopt: the outfit does not float
};

class MoveUpDownOutfitTest : public MoveUpDownTest, public ::testing::WithParamInterface<OutfitCase> {};

TEST_P(MoveUpDownOutfitTest, OnlyFloatingOutfitsHoverWithTheirShadowState) {
  const OutfitCase c = GetParam();
  // Skipping wear() leaves both keys absent, which is a different case from a stored NONE.
  if (c.kind) wear(*c.kind, c.number);
  addPoints({1.0f});
  settle();
  step(10);

  const bool floats = c.shadowState.has_value();
  EXPECT_EQ(hover.WhichCharacterNeedstoMove, floats);
  EXPECT_EQ(shadow.enabled(), floats);
  EXPECT_EQ(shadow.currentState(), c.shadowState.value_or(""));
  if (floats) {
    EXPECT_NEAR(position().y, 0.5f, 1e-4f);
  } else {
    EXPECT_EQ(position(), (Vec3{2.0f, 0.0f, 0.0f}));
  }
}

constexpr std::string_view kRide = model::values::VECHICLE;
constexpr std::string_view kWear = model::values::PROP;
constexpr std::string_view kChat = model::states::ChatShadow_Anim;
constexpr std::string_view kBig = model::states::Char_GShadow_Big;

// Vehicles 1, 4 and 5 float with the chat shadow, props 2, 4 and 6 with the big one. The last five
// cases hold no valid outfit, among them the gift word VEHICLE with a number that would otherwise
// float.
INSTANTIATE_TEST_SUITE_P(
    Outfits, MoveUpDownOutfitTest,
    ::testing::Values(OutfitCase{kRide, 1, kChat}, OutfitCase{kRide, 2, {}}, OutfitCase{kRide, 3, {}},
                      OutfitCase{kRide, 4, kChat}, OutfitCase{kRide, 5, kChat}, OutfitCase{kRide, 6, {}},
                      OutfitCase{kWear, 1, {}}, OutfitCase{kWear, 2, kBig}, OutfitCase{kWear, 3, {}},
                      OutfitCase{kWear, 4, kBig}, OutfitCase{kWear, 5, {}}, OutfitCase{kWear, 6, kBig},
                      OutfitCase{model::values::NONE, 4, {}}, OutfitCase{model::values::VEHICLE, 4, {}},
                      OutfitCase{kRide, 0, {}}, OutfitCase{kRide, 7, {}}, OutfitCase{{}, 0, {}}));

TEST_F(MoveUpDownTest, HoversThroughThePointHeightsInTurnAndNeverSideways) {
  wear(kRide, 4);
  addPoints({1.0f, -1.0f});
  settle();
  step(20);  // one unit at 0.05 a frame
  EXPECT_NEAR(position().y, 1.0f, 1e-4f);
  // Arriving at a point moves the selection on, so by the 20th frame it already names the next
  // target.
  EXPECT_EQ(hover.pointSelection, 1);
  EXPECT_EQ(hover.currentPoint, hover.points[1]);
  // From 1 down to -1 is two units, and 2 / 0.05 = 40 frames.
  step(40);
  EXPECT_NEAR(position().y, -1.0f, 1e-4f);
  EXPECT_EQ(hover.pointSelection, 0);  // wrapped round
  step(10);
  EXPECT_NEAR(position().y, -0.5f, 1e-4f);
  EXPECT_EQ(position().x, 2.0f);
}

TEST_F(MoveUpDownTest, StartingSelectionPicksTheFirstPoint) {
  wear(kWear, 2);
  addPoints({1.0f, -1.0f});
  // The selection counts from 0, so 1 picks the height -1 and the character sinks first, reaching
  // -0.5 after ten frames.
  hover.pointSelection = 1;
  settle();
  step(10);
  EXPECT_NEAR(position().y, -0.5f, 1e-4f);
}

TEST_F(MoveUpDownTest, SinglePointIsReachedAndHeld) {
  wear(kRide, 1);
  addPoints({0.5f});
  settle();
  // The point is reached after ten frames; the other fifty show that the character neither
  // overshoots nor drifts while the selection stays at 0.
  step(60);
  EXPECT_NEAR(position().y, 0.5f, 1e-6f);
  EXPECT_EQ(hover.pointSelection, 0);
}

TEST_F(MoveUpDownTest, NoPointsLeaveTheCharacterStill) {
  wear(kRide, 1);
  settle();
  step(10);
  EXPECT_EQ(position(), (Vec3{2.0f, 0.0f, 0.0f}));
  EXPECT_EQ(shadow.currentState(), kChat);  // the shadow still floats with the outfit
  EXPECT_TRUE(support::logged("no hover points"));
}

TEST_F(MoveUpDownTest, SelectionOutsideThePointsStartsAtTheFirstOne) {
  wear(kRide, 1);
  addPoints({1.0f, -1.0f});
  hover.pointSelection = 5;
  settle();
  step(10);
  // The index 5 is replaced by 0, so the character heads for height 1.
  EXPECT_EQ(hover.pointSelection, 0);
  EXPECT_NEAR(position().y, 0.5f, 1e-4f);
  EXPECT_TRUE(support::logged("starts at hover point 5 of 2"));
}

TEST_F(MoveUpDownTest, TakingOffTheOutfitStopsTheHoverAndTheShadow) {
  wear(kRide, 5);
  addPoints({1.0f});
  settle();
  step(10);
  wear(model::values::NONE, 5);
  step(10);
  // The first ten frames reached 0.5, and the character stays there: taking the outfit off does
  // not bring it back to its starting height.
  EXPECT_NEAR(position().y, 0.5f, 1e-4f);
  EXPECT_FALSE(shadow.enabled());
  EXPECT_FALSE(hover.WhichCharacterNeedstoMove);
}

}  // namespace
