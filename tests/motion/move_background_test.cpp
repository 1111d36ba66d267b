/*
 * Checks a background that scrolls toward smaller x and jumps back once per cycle. The
 * displacement follows from the game clock, the offset and the speed, and is added to the starting
 * x, so an object created late joins in mid-cycle.
 */
#include "motion/move_background.hpp"

#include <cmath>

#include "engine/math.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using engine::Vec3;

class MoveBackgroundTest : public support::SceneFixture {
protected:
  engine::GameObject& background = make("Background");
  motion::MoveBackground& scroll = background.addBehaviour<motion::MoveBackground>();

  MoveBackgroundTest() {
    // A z of 4 lets the scroll test see that z is set to 0 while y keeps its 1.5.
    background.transform().setPosition({3.0f, 1.5f, 4.0f});
    scroll.offset = 10.0f;
    settle();
  }
  [[nodiscard]] Vec3 position() const { return background.transform().position(); }
};

TEST_F(MoveBackgroundTest, ScrollsTowardSmallerXAndJumpsBackAfterEachCycle) {
  struct Sample {
    float seconds;  // into the game
    float displacement;
  };
  // One unit a second from +10 down to 0, then back to +10.
  const Sample samples[] = {{2.5f, 7.5f}, {6.0f, 4.0f}, {9.5f, 0.5f}, {10.5f, 9.5f}, {17.0f, 3.0f}};
  float elapsed = 0.0f;
  for (const Sample& sample : samples) {
    advance(sample.seconds - elapsed);
    elapsed = sample.seconds;
    SCOPED_TRACE(testing::Message() << sample.seconds << " s");
    // At 17 s one full cycle of 10 has passed and 7 more units are gone, so the displacement is 10
    // - 7 = 3.
    EXPECT_NEAR(position().x, 3.0f + sample.displacement, 1e-3f);
    EXPECT_NEAR(scroll.newXposition, sample.displacement, 1e-3f);
    EXPECT_EQ(position().y, 1.5f);
    EXPECT_EQ(position().z, 0.0f);
  }
}

TEST_F(MoveBackgroundTest, PhaseFollowsTheGameClockAcrossSceneLoadsAndTheSpeed) {
  engine::GameObject* late = nullptr;
  world.setBuildList({{0, "Later", [&late](engine::World& w) {
                         late = &w.createObject("Late");
                         late->transform().setPosition({-2.0f, 0.0f, 0.0f});
                         auto& lateScroll = late->addBehaviour<motion::MoveBackground>();
                         lateScroll.offset = 10.0f;
                         lateScroll.moveSpeed = 2.0f;
                       }}});
  advance(1.0f);
  world.loadScene(0);  // a scene that starts a second into the game
  advance(1.5f);
  ASSERT_NE(late, nullptr);
  // The clock reads 2.5 s, so it has moved 5 units and stands at 10 - 5 = 5. Counting from the
  // scene load would give 1.5 s, 3 units and a displacement of 7.
  EXPECT_NEAR(late->transform().position().x, -2.0f + 5.0f, 1e-3f);  // 2.5 s at two units a second
}

TEST_F(MoveBackgroundTest, CycleWithoutLengthStandsStill) {
  // Neither a zero nor a negative offset gives a cycle to wrap in.
  for (const float offset : {0.0f, -4.0f}) {
    engine::GameObject& still = make("Still");
    still.transform().setPosition({1.0f, 2.0f, 0.0f});
    still.addBehaviour<motion::MoveBackground>().offset = offset;
    settle();
    advance(2.5f);
    EXPECT_EQ(still.transform().position(), (Vec3{1.0f, 2.0f, 0.0f})) << "offset " << offset;
  }
  EXPECT_TRUE(support::logged("scroll cycle of 0"));
}

}  // namespace
