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
  if (auto* sound = gameObject().getBehaviour<engine::AudioSource>()) sound->play();
  engine::Tweens& tweens = world().tweens();
  const engine::Handle<engine::GameObject> item = gameObject().handle();
  const engine::Vec3 resting = resting_;
  tweens.scale(gameObject(), resting * kSquash, kSquashSeconds, engine::Ease::Linear, [item, resting, &tweens] {
    if (engine::GameObject* alive = item.get()) tweens.scale(*alive, resting, kSpringSeconds);
  });
}

}  // namespace episodes
