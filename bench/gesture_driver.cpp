/*
 * Turns a list of gestures into presses, moves and releases in the input queue, one step a frame,
 * and finds the screen points they need. The finders look their objects up by name once and keep
 * handles; the functions they return turn these into points when a gesture begins. From then on
 * the driver follows the stored stroke and does not ask again. Frames must come one after another,
 * since a gesture starts only in the very frame it names.
 */
#include "bench/gesture_driver.hpp"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "app/targets.hpp"
#include "engine/input.hpp"

namespace bench {
namespace {

constexpr int kFinger = 0;

engine::Vec2 between(engine::Vec2 from, engine::Vec2 to, float t) { return from + (to - from) * t; }

bool isLive(const engine::GameObject* object) {
  return object && object->activeInHierarchy() && !object->pendingDestroy();
}

}  // namespace

GestureDriver::GestureDriver(std::vector<Gesture> gestures, std::uint64_t periodFrames)
    : gestures_(std::move(gestures)), period_(periodFrames) {
  std::uint64_t free = 0;
  for (const Gesture& gesture : gestures_) {
    // A tap takes its press and its release; a drag adds its moves. A drag at 10 with 4 moves
    // presses in 10, moves in 11 to 14 and releases in 15, so the next may begin at 16.
    const std::uint64_t length = gesture.kind == Gesture::Kind::Tap ? 2 : gesture.frames + 2;
    requireThat(gesture.at >= free, "a bench driver's gestures overlap");
    free = gesture.at + length;
  }
  requireThat(free <= period_, "a bench driver's gestures run past its period");
}

void GestureDriver::beforeFrame(engine::World& world, std::uint64_t frame) {
  const std::uint64_t local = frame % period_;
  if (local == 0) next_ = 0;
  // A gesture under way takes the whole frame. The constructor's checks keep the next one from
  // falling due before the release.
  if (current_) {
    carryOn(world);
    return;
  }
  // next_ moves on even if begin finds nothing to touch, so a missed gesture is not tried again
  // until the next period.
  if (next_ < gestures_.size() && gestures_[next_].at == local) begin(world, gestures_[next_++]);
}

void GestureDriver::begin(engine::World& world, const Gesture& gesture) {
  const std::optional<Stroke> stroke = gesture.stroke(world);
  if (!stroke) {
    ++missed_;
    return;
  }
  stroke_ = *stroke;
  // The pointer stays good because gestures_ does not change after the constructor.
  current_ = &gesture;
  step_ = 0;
  engine::Input& input = world.input();
  if (gesture.kind == Gesture::Kind::TouchDrag) {
    input.queueTouch(kFinger, engine::TouchPhase::Began, stroke_.from);
  } else {
    input.queuePointerMove(stroke_.from);
    input.queuePointerDown(stroke_.from);
  }
}

void GestureDriver::carryOn(engine::World& world) {
  engine::Input& input = world.input();
  ++step_;
  const bool tap = current_->kind == Gesture::Kind::Tap;
  const std::uint64_t moves = tap ? 0 : current_->frames;
  if (step_ <= moves) {
    // With 4 moves, steps 1 to 4 give 0.25, 0.5, 0.75 and 1, so the last move is already on the
    // end point and step 5 releases there. With 0 moves this is passed over, and nothing divides
    // by 0.
    const engine::Vec2 at = between(stroke_.from, stroke_.to, static_cast<float>(step_) / static_cast<float>(moves));
    if (current_->kind == Gesture::Kind::TouchDrag) {
      input.queueTouch(kFinger, engine::TouchPhase::Moved, at);
    } else {
      input.queuePointerMove(at);
    }
    return;
  }
  const engine::Vec2 end = tap ? stroke_.from : stroke_.to;
  if (current_->kind == Gesture::Kind::TouchDrag) {
    input.queueTouch(kFinger, engine::TouchPhase::Ended, end);
  } else {
    input.queuePointerUp(end);
  }
  current_ = nullptr;
}

engine::GameObject& objectNamed(const engine::World& world, std::string_view path) {
  const std::size_t slash = path.find('/');
  // Without a slash, find gives npos and substr takes the whole path.
  const std::string_view first = path.substr(0, slash);
  engine::GameObject* found = nullptr;
  for (const auto& object : world.objects()) {
    if (object->name() == first && !object->pendingDestroy()) {
      found = object.get();
      break;
    }
  }
  if (found && slash != std::string_view::npos) found = found->findChild(path.substr(slash + 1));
  requireThat(found != nullptr, fmt::format("the scene \"{}\" has no object {}", world.activeSceneName(), path));
  return *found;
}

engine::Vec2 touchPointOf(const engine::World& world, const engine::GameObject& object) {
  return app::screenPointOf(world, object);
}

StrokeFinder onObject(const engine::World& world, std::string_view path) {
  const engine::Handle<engine::GameObject> target = objectNamed(world, path).handle();
  return [target](const engine::World& now) -> std::optional<Stroke> {
    const engine::GameObject* object = target.get();
    if (!isLive(object)) return std::nullopt;
    const engine::Vec2 at = touchPointOf(now, *object);
    return Stroke{at, at};
  };
}

StrokeFinder betweenObjects(const engine::World& world, std::string_view from, std::string_view to) {
  const engine::Handle<engine::GameObject> start = objectNamed(world, from).handle();
  const engine::Handle<engine::GameObject> end = objectNamed(world, to).handle();
  return [start, end](const engine::World& now) -> std::optional<Stroke> {
    const engine::GameObject* first = start.get();
    const engine::GameObject* last = end.get();
    if (!isLive(first) || !isLive(last)) return std::nullopt;
    // Both points are taken at the press, so an end object that moves later does not bend the
    // drag.
    return Stroke{touchPointOf(now, *first), touchPointOf(now, *last)};
  };
}

StrokeFinder objectToPoint(const engine::World& world, std::string_view from, engine::Vec2 to) {
  const engine::Handle<engine::GameObject> start = objectNamed(world, from).handle();
  return [start, to](const engine::World& now) -> std::optional<Stroke> {
    const engine::GameObject* first = start.get();
    if (!isLive(first)) return std::nullopt;
    return Stroke{touchPointOf(now, *first), to};
  };
}

void requireThat(bool holds, std::string_view what) {
  if (holds) return;
  // A string_view need not end in a zero byte, so its length goes along as the precision.
  std::fprintf(stderr, "\ntweeko_bench: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace bench
