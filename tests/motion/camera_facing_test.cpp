/*
 * Checks a behaviour that turns its object toward the main camera while keeping it upright. The
 * result is read through the object's own forward and up vectors. The camera is already known
 * after settle(), and the turn is checked after a further step(), so positions are set before
 * stepping.
 */
#include "motion/camera_facing.hpp"

#include "engine/math.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using engine::Vec3;

class CameraFacingTest : public support::SceneFixture {
protected:
  engine::GameObject& facer = make("Facer");
  motion::CameraFacing& facing = facer.addBehaviour<motion::CameraFacing>();

  [[nodiscard]] Vec3 forward() const { return facer.transform().rotation().rotate({0.0f, 0.0f, 1.0f}); }
  [[nodiscard]] Vec3 up() const { return facer.transform().rotation().rotate({0.0f, 1.0f, 0.0f}); }
};

TEST_F(CameraFacingTest, TurnsTowardTheMainCameraAboutTheVerticalAxisOnly) {
  engine::Camera& main = camera();
  main.transform().setPosition({2.0f, 4.0f, -10.0f});  // above and to the side
  facer.transform().setPosition({-3.0f, 0.0f, 0.0f});
  settle();
  EXPECT_EQ(facing.cameraToLookAt.get(), &main);

  step();
  // Camera minus object is (5, 4, -10); the height is left out before normalizing, which gives (5,
  // 0, -10).
  const Vec3 expected = engine::normalized({5.0f, 0.0f, -10.0f});
  EXPECT_NEAR(forward().x, expected.x, 1e-4f);
  EXPECT_NEAR(forward().y, 0.0f, 1e-4f);
  EXPECT_NEAR(forward().z, expected.z, 1e-4f);
  EXPECT_NEAR(up().y, 1.0f, 1e-4f);

  main.transform().setPosition({-3.0f, -6.0f, 10.0f});  // now straight behind, far below
  step();
  EXPECT_NEAR(forward().z, 1.0f, 1e-4f);
  EXPECT_NEAR(up().y, 1.0f, 1e-4f);
}

TEST_F(CameraFacingTest, WithoutACameraItKeepsItsTurn) {
  settle();
  step(3);
  // A default Quat is the rotation the object started with, so equality shows that three steps
  // changed nothing.
  EXPECT_EQ(facer.transform().rotation(), engine::Quat{});
  EXPECT_TRUE(support::logged("finds no main camera"));
}

}  // namespace
