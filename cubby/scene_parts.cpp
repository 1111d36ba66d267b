/*
 * Steps that act on an object look it up with require and the caller's label; isShown uses plain
 * get, since a missing object is an ordinary answer there.
 */
#include "cubby/scene_parts.hpp"

#include <string>

#include "engine/log.hpp"

namespace cubby {

void setShown(const engine::Handle<engine::GameObject>& object, bool shown, std::string_view what) {
  if (engine::GameObject* target = object.require(what)) target->setActive(shown);
}

bool isShown(const engine::Handle<engine::GameObject>& object) {
  const engine::GameObject* target = object.get();
  return target && target->activeSelf();
}

void placeLocally(const engine::Handle<engine::GameObject>& object, engine::Vec3 localPosition, std::string_view what) {
  if (engine::GameObject* target = object.require(what)) target->transform().setLocalPosition(localPosition);
}

const engine::Image* imageOf(const engine::GameObject& button, std::string_view what) {
  const auto* image = button.getBehaviour<engine::Image>();
  // The button's own name is added because the label only tells which operation was tapped.
  if (!image) engine::debugLog(std::string(what) + ": the tapped button \"" + button.name() + "\" has no image");
  return image;
}

}  // namespace cubby
