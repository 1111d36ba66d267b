#include "engine/tween.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/game_object.hpp"
#include "engine/guarded.hpp"

namespace engine {
namespace {

// Frame times are summed in floats; a tween this close to its duration has reached it, so a
// 1 s tween ends in the frame that reaches 1 s however the frame lengths round.
constexpr float kTimeTolerance = 1e-5f;

Vec3 lerp(Vec3 from, Vec3 to, float share) { return from + (to - from) * share; }

// A tween belongs to its object: one marked for destruction counts as gone.
bool alive(const GameObject* object) { return object && !object->pendingDestroy(); }

// One callback's error is logged and stays its own: the other tweens of the frame go on.
void runCompletion(const std::function<void()>& onComplete) {
  if (onComplete) runGuarded("tween completion", onComplete);
}

// The tweens are kept in the order they were started, which is the order of their ids, so one is
// found by halving: scenes ask whether a tween is still running every frame.
template <class List>
auto* withId(List& tweens, TweenId id) {
  const auto found = std::lower_bound(tweens.begin(), tweens.end(), id,
                                      [](const auto& tween, TweenId wanted) { return tween.id < wanted; });
  return found != tweens.end() && found->id == id ? &*found : nullptr;
}

}  // namespace

float easeProgress(Ease ease, float progress) {
  const float t = std::clamp(progress, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::SineInOut:
      return 0.5f * (1.0f - std::cos(std::numbers::pi_v<float> * t));
    case Ease::OutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
  }
  return t;
}

TweenId Tweens::move(GameObject& object, Vec3 target, float seconds, Ease ease, std::function<void()> onComplete) {
  return add(object, Property::Position, target, seconds, ease, std::move(onComplete));
}

TweenId Tweens::scale(GameObject& object, Vec3 target, float seconds, Ease ease, std::function<void()> onComplete) {
  return add(object, Property::Scale, target, seconds, ease, std::move(onComplete));
}

TweenId Tweens::add(GameObject& object, Property property, Vec3 target, float seconds, Ease ease,
                    std::function<void()> onComplete) {
  const Handle<GameObject> handle = object.handle();
  for (Tween& running : tweens_) {
    if (running.object == handle && running.property == property) running.ended = true;
  }
  Tween tween;
  tween.id = ++lastId_;
  tween.object = handle;
  tween.property = property;
  tween.target = target;
  tween.duration = std::max(0.0f, seconds);
  tween.ease = ease;
  tween.onComplete = std::move(onComplete);
  tweens_.push_back(std::move(tween));
  return lastId_;
}

void Tweens::cancel(TweenId id) {
  if (auto* tween = withId(tweens_, id)) tween->ended = true;
}

void Tweens::cancel(const GameObject& object) {
  const Handle<GameObject> handle = object.handle();
  for (Tween& tween : tweens_) {
    if (tween.object == handle) tween.ended = true;
  }
}

bool Tweens::isRunning(TweenId id) const {
  const auto* tween = withId(tweens_, id);
  return tween && !tween->ended;
}

void Tweens::advance(World&, float deltaTime) {
  if (!(deltaTime > 0.0f)) {
    // Frozen game time holds every tween where it is; the ended ones and those of destroyed
    // objects still go, so their callbacks (and what those hold) are let go now.
    sweepEnded();
    return;
  }
  // Callbacks may start tweens (which may grow the list) or cancel them: walk by index over the
  // tweens that existed when the pass began, and never hold a reference across a callback.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (tweens_[i].ended) continue;
    GameObject* object = tweens_[i].object.get();
    if (!alive(object)) {
      tweens_[i].ended = true;
      continue;
    }
    if (!step(tweens_[i], *object, deltaTime)) continue;
    tweens_[i].ended = true;
    const std::function<void()> onComplete = std::move(tweens_[i].onComplete);
    runCompletion(onComplete);
  }
  std::erase_if(tweens_, [](const Tween& tween) { return tween.ended; });
}

void Tweens::sweepEnded() {
  std::erase_if(tweens_, [](const Tween& tween) { return tween.ended || !alive(tween.object.get()); });
}

bool Tweens::step(Tween& tween, GameObject& object, float deltaTime) {
  if (!tween.started) {
    tween.started = true;
    const Transform& transform = object.transform();
    tween.start = tween.property == Property::Position ? transform.position() : transform.localScale();
  }
  tween.elapsed += deltaTime;
  if (tween.elapsed + kTimeTolerance >= tween.duration) {
    apply(tween, object, tween.target);
    return true;
  }
  apply(tween, object, lerp(tween.start, tween.target, easeProgress(tween.ease, tween.elapsed / tween.duration)));
  return false;
}

void Tweens::apply(const Tween& tween, GameObject& object, Vec3 value) {
  if (tween.property == Property::Position) {
    object.transform().setPosition(value);
  } else {
    object.transform().setLocalScale(value);
  }
}

}  // namespace engine
