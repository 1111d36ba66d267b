// The fixture's input helpers reach objects the way a child's finger does.
#include "engine/collider.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using engine::GameObject;

class PressCounter final : public engine::Behaviour {
public:
  int presses = 0;
  int releases = 0;
  engine::Vec2 lastPointer;

private:
  void onPress() override { ++presses; }
  void onRelease() override { ++releases; }
  // Input is handled before updates within a frame, so this holds the pointer position of the
  // frame just run.
  void onUpdate() override { lastPointer = world().input().pointerPosition(); }
};

class FixtureTest : public support::SceneFixture {};

TEST_F(FixtureTest, TapAndDragReachTheObjectUnderThePointer) {
  GameObject& item = make("Cake");
  item.transform().setLocalPosition({2.0f, 1.0f, 0.0f});
  item.addBehaviour<engine::Collider2D>(engine::BoxShape{{1.0f, 1.0f}, {}});
  PressCounter& counter = item.addBehaviour<PressCounter>();
  GameObject& elsewhere = make("Elsewhere");
  elsewhere.transform().setLocalPosition({-5.0f, 0.0f, 0.0f});
  settle();

  // This object has no collider and lies outside the item's box, so the tap reaches nothing.
  tap(elsewhere);
  EXPECT_EQ(counter.presses, 0);
  tap(item);
  EXPECT_EQ(counter.presses, 1);
  EXPECT_EQ(counter.releases, 1);

  // The drag starts on the item at (2, 1) and ends well outside its unit box, so the release can
  // be counted only if it follows the press.
  drag(item, {-3.0f, -2.0f, 0.0f}, 4);
  EXPECT_EQ(counter.presses, 2);
  EXPECT_EQ(counter.releases, 2) << "the release goes to the pressed object wherever the pointer is";
  const engine::Vec3 pointerInWorld = camera().screenToWorld(counter.lastPointer);
  EXPECT_NEAR(pointerInWorld.x, -3.0f, 1e-3f);
  EXPECT_NEAR(pointerInWorld.y, -2.0f, 1e-3f);
}

TEST_F(FixtureTest, BackKeyIsDownForOneFrame) {
  // The helper leaves the key down without a step() here; the next frame clears it.
  pressBackKey();
  EXPECT_TRUE(world.input().backKeyDown());
  step();
  EXPECT_FALSE(world.input().backKeyDown());
}

}  // namespace
