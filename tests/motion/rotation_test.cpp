/*
 * Checks a behaviour that spins its object clockwise, seen as a falling z angle, at 60 degrees per
 * second of game time.
 */
#include "motion/rotation.hpp"

#include "tests/support/scene_fixture.hpp"

namespace {

class RotationTest : public support::SceneFixture {
protected:
  engine::GameObject& spinner = make("Spinner");

  RotationTest() {
    spinner.transform().setLocalRotation(engine::Quat::aroundZ(30.0f));
    spinner.addBehaviour<motion::Rotation>();
    settle();
  }
};

TEST_F(RotationTest, TurnsClockwiseSixtyDegreesASecond) {
  advance(1.0f);
  // 30 - 60 = -30, which zAngle() reports as 330.
  EXPECT_NEAR(spinner.transform().zAngle(), 330.0f, 1e-2f);
  advance(0.5f);
  EXPECT_NEAR(spinner.transform().zAngle(), 300.0f, 1e-2f);
  advance(4.5f);  // six seconds: a full turn
  EXPECT_NEAR(spinner.transform().zAngle(), 30.0f, 1e-2f);
}

TEST_F(RotationTest, StandsStillWhileGameTimeIsFrozen) {
  world.setTimeScale(0.0f);
  advance(1.0f);
  EXPECT_NEAR(spinner.transform().zAngle(), 30.0f, 1e-3f);
}

}  // namespace
