/*
 * Builds cameras on scene objects and checks two things: how a camera maps pixels to world points
 * and back, and which camera the world treats as its main one. The mapping tests fix a position
 * and size and compare against hand-worked points. The selection tests switch cameras off, attach
 * or destroy them, then ask Camera::main again.
 */
#include "engine/camera.hpp"

#include "tests/support/scene_fixture.hpp"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

class CameraTest : public support::SceneFixture {
protected:
  Camera& camera(const char* name, Vec3 position, const char* tag = "") {
    GameObject& object = make(name);
    object.setTag(tag);
    object.transform().setPosition(position);
    return object.addBehaviour<Camera>();
  }
};

TEST_F(CameraTest, DefaultSizeShowsAHundredPixelsPerWorldUnit) {
  Camera& eye = camera("Main Camera", {3.0f, -2.0f, -10.0f});
  settle();
  // The size is half the visible height in world units: 1080 pixels over 2 * 5.4 units gives 100
  // pixels per unit.
  EXPECT_FLOAT_EQ(eye.orthographicSize(), 5.4f);
  EXPECT_FLOAT_EQ(eye.pixelsPerUnit(), 100.0f);

  struct Case {
    Vec2 screen;
    Vec3 world;
  };
  // World point = camera position + (pixel - screen centre) / 100. In the last case (1010 - 960) /
  // 100 = 0.5 and (440 - 540) / 100 = -1, added to (3, -2).
  const Case cases[] = {
      {{960.0f, 540.0f}, {3.0f, -2.0f, -10.0f}},    // the middle of the screen is the camera
      {{0.0f, 0.0f}, {-6.6f, -7.4f, -10.0f}},       // bottom-left: 9.6 left, 5.4 down
      {{1920.0f, 1080.0f}, {12.6f, 3.4f, -10.0f}},  // top-right
      {{1010.0f, 440.0f}, {3.5f, -3.0f, -10.0f}},
  };
  for (const Case& c : cases) {
    const Vec3 world = eye.screenToWorld(c.screen);
    EXPECT_NEAR(world.x, c.world.x, 1e-4f) << c.screen.x << "," << c.screen.y;
    EXPECT_NEAR(world.y, c.world.y, 1e-4f) << c.screen.x << "," << c.screen.y;
    EXPECT_FLOAT_EQ(world.z, c.world.z) << "the point lies on the camera's plane";
    const Vec2 back = eye.worldToScreen(world);
    // A world error of 1e-4 is 1e-2 pixels at this zoom, hence the wider tolerance.
    EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
    EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
  }
  EXPECT_EQ(eye.worldToScreen({3.0f, -2.0f, 25.0f}), (Vec2{960.0f, 540.0f})) << "depth does not move a point";
}

TEST_F(CameraTest, SizeSetsTheZoomAndRejectsNonPositiveValues) {
  Camera& eye = camera("Main Camera", {0.0f, 0.0f, -10.0f});
  eye.setOrthographicSize(2.7f);
  EXPECT_FLOAT_EQ(eye.pixelsPerUnit(), 200.0f);
  EXPECT_NEAR(eye.screenToWorld({1160.0f, 540.0f}).x, 1.0f, 1e-5f);

  // NaN fails every ordered comparison, so a plain "size <= 0" check would let it through.
  for (float bad : {0.0f, -1.0f, std::nanf("")}) {
    eye.setOrthographicSize(bad);
    EXPECT_FLOAT_EQ(eye.orthographicSize(), 2.7f);
  }
  EXPECT_TRUE(support::logged("a camera's size must be positive"));
}

TEST_F(CameraTest, MainCameraIsTheFirstActiveTaggedOneElseTheFirstActive) {
  EXPECT_EQ(Camera::main(world), nullptr);

  Camera& plain = camera("Plain", {});
  Camera& offTagged = camera("Off", {}, "MainCamera");
  Camera& tagged = camera("Tagged", {}, "MainCamera");
  settle();
  // The switched-off camera comes before the other tagged one, so this also proves that a tag does
  // not help a disabled camera.
  offTagged.setEnabled(false);
  EXPECT_EQ(Camera::main(world), &tagged) << "a tagged camera wins over an earlier untagged one";

  tagged.gameObject().setActive(false);
  EXPECT_EQ(Camera::main(world), &plain) << "without an active tagged camera, the first active camera";

  plain.setEnabled(false);
  EXPECT_EQ(Camera::main(world), nullptr);
}

TEST_F(CameraTest, MainCameraFollowsCamerasAttachedAndDestroyedDuringPlay) {
  // This object is made first but gets its camera last, which separates object order from
  // attachment order.
  GameObject& early = make("Early");
  Camera& tagged = camera("Tagged", {}, "MainCamera");
  settle();
  step();
  Camera& attachedLater = early.addBehaviour<Camera>();
  Camera& madeLater = camera("MadeLater", {});
  settle();
  EXPECT_EQ(Camera::main(world), &tagged);

  world.destroy(tagged.gameObject());
  step();
  EXPECT_EQ(Camera::main(world), &attachedLater) << "the earlier object's camera, whenever it was attached";
  early.setActive(false);
  EXPECT_EQ(Camera::main(world), &madeLater);
}

}  // namespace
