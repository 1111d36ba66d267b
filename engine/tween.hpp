#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/handle.hpp"
#include "engine/math.hpp"

namespace engine {

class GameObject;
class World;

// Easing curves: each maps the share of a tween's duration that has passed (0 to 1) to the share
// of the way covered. The default eases out: a glide that starts briskly and settles gently,
// which is how a puzzle piece lands.
enum class Ease : std::uint8_t {
  Linear,
  SineInOut,
  OutQuad,
  Default = OutQuad,
};

[[nodiscard]] float easeProgress(Ease ease, float progress);

// Names one tween; 0 names none.
using TweenId = std::uint64_t;

// Moves (world position) and scales (local scale) of objects over game time, with an easing
// curve and an optional callback on completion. The world advances them once per frame, after
// the routines and before the animators; a time scale of 0 freezes them.
//
// - A tween takes its starting value when it first advances, not when it is made: an object
//   placed elsewhere right after its tween was started glides from where it was placed.
// - A duration of 0 (or less) lands on the target at the tween's first advance.
// - A tween belongs to its object: when the object is destroyed (or marked for destruction) the
//   tween ends without its callback, also while game time is frozen, and lets the callback go.
//   An inactive object's tweens go on; its transform is plain data, and the completion still
//   comes.
// - A new move of an object replaces the move already running on it, a new scale its running
//   scale; the replaced tween ends without its callback, so two tweens never fight over one value.
// - Callbacks may start and cancel tweens; tweens started during an advance first advance in the
//   next frame.
class Tweens {
public:
  TweenId move(GameObject& object, Vec3 target, float seconds, Ease ease = Ease::Default,
               std::function<void()> onComplete = {});
  TweenId scale(GameObject& object, Vec3 target, float seconds, Ease ease = Ease::Default,
                std::function<void()> onComplete = {});

  // Ends tweens without their callbacks.
  void cancel(TweenId id);
  void cancel(const GameObject& object);

  // True until the tween has completed, been cancelled or been replaced.
  [[nodiscard]] bool isRunning(TweenId id) const;

  void advance(World& world, float deltaTime);

private:
  enum class Property : std::uint8_t { Position, Scale };

  struct Tween {
    TweenId id = 0;
    Handle<GameObject> object;
    Property property = Property::Position;
    Vec3 start{};
    Vec3 target{};
    float duration = 0.0f;
    float elapsed = 0.0f;
    Ease ease = Ease::Default;
    bool started = false;  // the starting value has been taken
    bool ended = false;
    std::function<void()> onComplete;
  };

  TweenId add(GameObject& object, Property property, Vec3 target, float seconds, Ease ease,
              std::function<void()> onComplete);
  // Moves the tween on by `deltaTime`; true when it has reached its end.
  static bool step(Tween& tween, GameObject& object, float deltaTime);
  // Drops the ended tweens and those of destroyed objects, callbacks unrun.
  void sweepEnded();
  static void apply(const Tween& tween, GameObject& object, Vec3 value);

  std::vector<Tween> tweens_;  // in the order they were started, so by id
  TweenId lastId_ = 0;
};

}  // namespace engine
