/*
 * Turns pointer, touch and key gestures into queued input followed by a stepped frame, so their
 * effect can be checked once the call returns. Longer gestures chain the single ones: a tap takes
 * two frames, a drag its moves plus two.
 */
#include "tests/support/scene_fixture.hpp"

#include <algorithm>

namespace support {

engine::Camera& SceneFixture::camera() {
  if (engine::Camera* existing = engine::Camera::main(world)) return *existing;
  engine::GameObject& object = world.createObject("Main Camera");
  object.setTag(engine::Camera::kMainCameraTag);
  object.transform().setLocalPosition({0.0f, 0.0f, -10.0f});
  engine::Camera& created = object.addBehaviour<engine::Camera>();
  if (!world.inFrame()) world.settle();
  return created;
}

void SceneFixture::pressAt(engine::Vec2 screen) {
  world.input().queuePointerMove(screen);
  world.input().queuePointerDown(screen);
  step();
}

void SceneFixture::releaseAt(engine::Vec2 screen) {
  world.input().queuePointerMove(screen);
  world.input().queuePointerUp(screen);
  step();
}

void SceneFixture::moveTo(engine::Vec2 screen) {
  world.input().queuePointerMove(screen);
  step();
}

void SceneFixture::tap(const engine::GameObject& object) {
  const engine::Vec2 at = screenOf(object);
  pressAt(at);
  releaseAt(at);
}

void SceneFixture::drag(const engine::GameObject& object, engine::Vec3 toWorld, int frames) {
  // Both ends are fixed before the press, so the path stays put even if the object moves with the
  // pointer.
  const engine::Vec2 from = screenOf(object);
  const engine::Vec2 to = screenOf(toWorld);
  pressAt(from);
  // Zero or fewer frames become one move straight to the target, which avoids dividing by zero.
  // With 10, `t` runs from 0.1 to 1.
  const int steps = std::max(1, frames);
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    moveTo(from + (to - from) * t);
  }
  releaseAt(to);
}

void SceneFixture::touch(int fingerId, engine::TouchPhase phase, engine::Vec2 screen) {
  world.input().queueTouch(fingerId, phase, screen);
  step();
}

void SceneFixture::pressBackKey() {
  world.input().queueBackKey();
  step();
}

}  // namespace support
