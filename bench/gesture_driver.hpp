#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "bench/bench_scenes.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/math.hpp"
#include "engine/world.hpp"

namespace bench {

// Where a gesture starts and, for a drag, where it ends, in the game's screen coordinates.
struct Stroke {
  engine::Vec2 from;
  engine::Vec2 to;
};

// Finds a gesture's stroke at the moment it begins (objects move: a camera glides, pieces are
// shuffled), or nothing when there is nothing to touch now: the gesture is left out and counted
// as missed. A finder
// is made once, with the handles it needs, and allocates nothing when called.
using StrokeFinder = std::function<std::optional<Stroke>(const engine::World&)>;

// One gesture of a child, at a frame of the driver's period.
struct Gesture {
  enum class Kind : std::uint8_t { Tap, Drag, TouchDrag };
  Kind kind = Kind::Tap;
  std::uint64_t at = 0;      // the frame of the period it begins in
  StrokeFinder stroke;
  std::uint64_t frames = 0;  // a drag's moves between its press and its release
};

// Plays a list of gestures frame by frame through the world's input queue, as the frontend
// queues a mouse or a finger, and starts over every period. A tap presses in one frame and lets go
// in the next; a drag presses, moves in a straight line over its frames and lets go at its end.
class GestureDriver final : public SceneDriver {
public:
  // The gestures in the order they begin; each must end before the next begins and before the
  // period does.
  GestureDriver(std::vector<Gesture> gestures, std::uint64_t periodFrames);

  void beforeFrame(engine::World& world, std::uint64_t frame) override;
  [[nodiscard]] std::uint64_t missedGestures() const override { return missed_; }

private:
  void begin(engine::World& world, const Gesture& gesture);
  void carryOn(engine::World& world);

  std::vector<Gesture> gestures_;
  std::uint64_t period_;
  std::size_t next_ = 0;
  const Gesture* current_ = nullptr;  // the gesture under way
  Stroke stroke_;
  std::uint64_t step_ = 0;  // frames since the current gesture began
  std::uint64_t missed_ = 0;
};

// ---- Finders ----

// The object of this name, active or not, of the world as it is now; a path "Parent/Child" names
// a child of a named object. Asserts that there is one (the bench scenes are the game's own).
[[nodiscard]] engine::GameObject& objectNamed(const engine::World& world, std::string_view path);

// A tap on the object where a finger would touch it, while it is active.
[[nodiscard]] StrokeFinder onObject(const engine::World& world, std::string_view path);
// A drag from one object to another, while both are active.
[[nodiscard]] StrokeFinder betweenObjects(const engine::World& world, std::string_view from, std::string_view to);
// A drag from the object to a point of the screen, while the object is active.
[[nodiscard]] StrokeFinder objectToPoint(const engine::World& world, std::string_view from, engine::Vec2 to);

// Where a finger touches the object now (app's rule: the middle of its image, text or collider).
[[nodiscard]] engine::Vec2 touchPointOf(const engine::World& world, const engine::GameObject& object);

// A fault of the benchmark itself (a scene that does not reach the state its figure needs):
// one line, and the program stops, since every figure after it would measure something else.
void requireThat(bool holds, std::string_view what);

}  // namespace bench
