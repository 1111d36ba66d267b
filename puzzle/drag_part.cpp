#include "puzzle/drag_part.hpp"

#include <cmath>

#include <fmt/format.h>

#include "engine/camera.hpp"
#include "engine/collider.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/progress_store.hpp"
#include "engine/world.hpp"
#include "model/episodes.hpp"

namespace puzzle {
namespace {

// Only the cake's and the fork's parts count; a part of any other name moves and locks alone.
constexpr std::array<model::ItemKind, 2> kCountingItems{model::ItemKind::Cake, model::ItemKind::Fork};

}  // namespace

void DragPart::onStart() { initialposition = transform().position().xy(); }

// The finger (or the mouse) that presses the part hears it at once, also on a part locked in its
// place, which moves no more.
void DragPart::onPress() { answerTouch(); }

void DragPart::onUpdate() {
  if (locked) return;
  const engine::Input& input = world().input();
  if (input.touchCount() == 0) return;
  const engine::Touch& touch = input.touch(0);
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      grab(touch.position);
      break;
    case engine::TouchPhase::Moved:
      follow(touch.position);
      break;
    case engine::TouchPhase::Ended:
      letGo();
      break;
    case engine::TouchPhase::Stationary:
    case engine::TouchPhase::Canceled:
      break;
  }
}

std::optional<engine::Vec3> DragPart::pointOnPart(engine::Vec2 screen) const {
  const engine::Camera* camera = engine::Camera::main(world());
  if (!camera) {
    engine::debugLog("no main camera: a drag part cannot tell where the finger is");
    return std::nullopt;
  }
  const engine::Vec3 point = camera->screenToWorld(screen);
  const engine::Collider2D* hit = engine::Physics2D::overlapPoint(world(), point.xy());
  if (!hit || &hit->gameObject() != &gameObject()) return std::nullopt;
  return point;
}

void DragPart::grab(engine::Vec2 screen) {
  const std::optional<engine::Vec3> point = pointOnPart(screen);
  if (!point) return;
  const engine::Vec3 part = transform().position();
  deltaX = point->x - part.x;
  deltaY = point->y - part.y;
  // The finger's own press has usually sounded the part already this frame.
  if (const engine::AudioSource* sound = ASource.get(); sound && !sound->isPlaying()) answerTouch();
}

void DragPart::answerTouch() {
  engine::AudioSource* sound = ASource.get();
  if (!sound) return;
  if (pickUpSound) {
    engine::playClip(sound, pickUpSound);
  } else {
    sound->play();
  }
}

// A finger that slides off the part leaves it behind.
void DragPart::follow(engine::Vec2 screen) {
  const std::optional<engine::Vec3> point = pointOnPart(screen);
  if (!point) return;
  transform().setPosition({point->x - deltaX, point->y - deltaY, 0.0f});
}

// Any finger that ends makes every free part check where it lies; a part that was not dragged
// goes "back" to where it already is.
void DragPart::letGo() {
  const engine::GameObject* place = place_.get();
  if (!place) {
    engine::debugLog(fmt::format("{} {} has no {}: it goes back", variant_.className, gameObject().name(),
                                 variant_.placeField));
    goBack();
    return;
  }
  const engine::Vec3 at = place->transform().position();
  const engine::Vec3 part = transform().position();
  if (std::abs(part.x - at.x) <= kSnapDistance && std::abs(part.y - at.y) <= kSnapDistance) {
    transform().setPosition({at.x, at.y, 0.0f});
    locked = true;
    engine::playClip(ASource.get(), snapSound);
    countForPuzzle();
  } else {
    goBack();
  }
}

// Only a part that was moved away sounds its way back: every finger's end sends all free parts
// "back", most of them to where they already lie.
void DragPart::goBack() {
  const engine::Vec2 part = transform().position().xy();
  if (part.x != initialposition.x || part.y != initialposition.y) engine::playClip(ASource.get(), wrongPlaceSound);
  transform().setPosition({initialposition.x, initialposition.y, 0.0f});
}

void DragPart::countForPuzzle() {
  for (const model::ItemKind kind : kCountingItems) {
    const model::ItemKindInfo& item = model::itemKindInfo(kind);
    if (ObjName != item.pieceBaseName) continue;
    store().setInt(item.counterKey, store().getInt(item.counterKey) + 1);
    return;
  }
}

}  // namespace puzzle
