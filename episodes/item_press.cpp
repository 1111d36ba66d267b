#include "episodes/item_press.hpp"

#include "engine/audio.hpp"
#include "engine/game_object.hpp"
#include "engine/tween.hpp"
#include "engine/world.hpp"

namespace episodes {
namespace {

constexpr float kSquash = 0.88f;
constexpr float kSquashSeconds = 0.07f;
constexpr float kSpringSeconds = 0.18f;

}  // namespace

void ItemPress::onStart() { resting_ = transform().localScale(); }

void ItemPress::onPress() {
  engine::playClip(gameObject().getBehaviour<engine::AudioSource>(), tapSound);
  // The spring back is the squash's own callback, which ends with the item's object, and so with
  // this behaviour; capturing only `this` keeps a press free of allocations.
  world().tweens().scale(gameObject(), resting_ * kSquash, kSquashSeconds, engine::Ease::Linear,
                         [this] { world().tweens().scale(gameObject(), resting_, kSpringSeconds); });
}

}  // namespace episodes
