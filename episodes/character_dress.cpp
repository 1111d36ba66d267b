/*
 * Picks the showing body each frame, switches dress and shadow on or off to match it, and lays
 * that body's position, rotation and local scale on the dress.
 */
#include "episodes/character_dress.hpp"

namespace episodes {
namespace {

void showIf(const engine::Handle<engine::GameObject>& object, bool shown) {
  engine::GameObject* target = object.get();
  if (target && target->activeSelf() != shown) target->setActive(shown);
}

}  // namespace

void CharacterDress::onUpdate() {
  engine::GameObject* shown = shownBody();
  showIf(dress, shown != nullptr);
  showIf(shadow, shown != nullptr);
  engine::GameObject* outfit = dress.get();
  if (!shown || !outfit) return;
  engine::Transform& to = outfit->transform();
  const engine::Transform& from = shown->transform();
  to.setPosition(from.position());
  to.setRotation(from.rotation());
  to.setLocalScale(from.localScale());
}

engine::GameObject* CharacterDress::shownBody() const {
  engine::GameObject* own = body.get();
  engine::GameObject* stand = copy.get();
  if (own && own->activeInHierarchy()) {
    // Tests the copy's own switch, not its visibility, so a copy hidden only by its parent is
    // switched off too and cannot reappear beside the body.
    if (stand && stand->activeSelf()) stand->setActive(false);
    return own;
  }
  return stand && stand->activeInHierarchy() ? stand : nullptr;
}

}  // namespace episodes
