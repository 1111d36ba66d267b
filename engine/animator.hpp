#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/handle.hpp"
#include "engine/math.hpp"

namespace engine {

class GameObject;
class Transform;

// Which object a transform or active-flag track drives: the animator's own object (the default,
// or an empty path), an object below it by a path of child names ("Body/Arm", each name a direct
// child, the first of that name), or one given object. Paths are looked up each time a state
// starts, so a clip can be shared by animators on copies of one template; a clip that names
// objects by handle belongs to those objects.
class TrackTarget {
public:
  TrackTarget() = default;
  // Implicit, so that a clip reads `clip.position("Body/Arm", keys)`.
  TrackTarget(std::string childPath) : path_(std::move(childPath)) {}           // NOLINT
  TrackTarget(const char* childPath) : path_(childPath) {}                      // NOLINT
  TrackTarget(Handle<GameObject> object) : object_(object), byHandle_(true) {}  // NOLINT

  [[nodiscard]] bool byHandle() const { return byHandle_; }
  [[nodiscard]] const std::string& path() const { return path_; }
  [[nodiscard]] Handle<GameObject> object() const { return object_; }

private:
  std::string path_;
  Handle<GameObject> object_;
  bool byHandle_ = false;
};

// Keys of the tracks of a clip, by the kind of value they hold.
struct VectorKey {
  float time = 0.0f;
  Vec3 value{};
};
struct FloatKey {
  float time = 0.0f;
  float value = 0.0f;
};
struct FlagKey {
  float time = 0.0f;
  bool value = false;
};
struct FrameKey {
  float time = 0.0f;
  int frame = 0;
};

enum class TrackKind : std::uint8_t {
  Position,  // local position, linear between keys
  Scale,     // local scale, linear
  Rotation,  // local turn about z in degrees, linear (350 to 10 turns back through 180)
  Alpha,     // a picture's opacity through the bound setter, linear
  Active,    // an object's active flag, held from key to key
  Sprite,    // a picture frame through the bound setter, held from key to key
};

// One animation: key-framed tracks and timed events over `length` seconds, played once or in a
// loop. Build it, then share it as an AnimationClipRef; it never changes after that.
//
// Pictures (sprite renderers, images) are driven through setters that the scene binds, so the
// animator needs to know nothing of them: an alpha track calls its setter with the opacity, a
// sprite track calls its setter with the frame number of the key reached, which the scene maps to
// its pictures. Bind setters and events with `whileAlive` (below) so that they fall silent when
// their target is destroyed before the animator.
class AnimationClip {
public:
  struct Key {
    float time;
    Vec3 value;  // one-number tracks use x
  };
  struct Track {
    TrackKind kind;
    TrackTarget target;
    std::vector<Key> keys;  // by time
    std::function<void(float)> setAlpha;
    std::function<void(int)> showFrame;
  };
  struct ClipEvent {
    float time;
    std::function<void()> action;
  };

  // A looping clip needs a length above 0.
  AnimationClip(float length, bool loop);

  // Every track needs at least one key. Key and event times below 0 count as 0; keys past the
  // length are never reached.
  AnimationClip& position(TrackTarget target, const std::vector<VectorKey>& keys);
  AnimationClip& scale(TrackTarget target, const std::vector<VectorKey>& keys);
  AnimationClip& rotation(TrackTarget target, const std::vector<FloatKey>& keys);
  AnimationClip& active(TrackTarget target, const std::vector<FlagKey>& keys);
  AnimationClip& alpha(std::function<void(float)> setAlpha, const std::vector<FloatKey>& keys);
  AnimationClip& sprite(std::function<void(int)> showFrame, const std::vector<FrameKey>& keys);
  // Runs `action` once each time the playhead reaches `time`: in every pass of a looping clip,
  // also when one long frame passes over it (up to 16 passes in one frame; the whole passes past
  // those are skipped with their events). At the loop point an event at the clip's length (the
  // end of one pass) runs before one at 0 (the start of the next). An action that throws is
  // logged in one line; the other events and the pose of that frame still happen.
  AnimationClip& event(float time, std::function<void()> action);

  [[nodiscard]] float length() const { return length_; }
  [[nodiscard]] bool loops() const { return loop_; }
  [[nodiscard]] const std::vector<Track>& tracks() const { return tracks_; }
  [[nodiscard]] const std::vector<ClipEvent>& events() const { return events_; }

private:
  AnimationClip& addTrack(Track track);

  float length_;
  bool loop_;
  std::vector<Track> tracks_;
  std::vector<ClipEvent> events_;  // by time
};
using AnimationClipRef = std::shared_ptr<const AnimationClip>;

// A state machine of named states, each with an optional clip, on game time (a time scale of 0
// freezes it). Clip events run during the animator's pass of the frame.
//
// - `play` of an unknown state changes nothing and writes one debug line.
// - `play` of the state already running does nothing, so a state can be requested every frame
//   without starting over. A state that has run to its end (a clip that does not loop) starts
//   over when played again.
// - A state played during a frame shows its first pose (and runs its events at 0) in that
//   frame's animator pass, or in the next frame's when a clip event of this animator played it,
//   and moves on from the frame after.
// - A switched-off animator holds its pose and its place in the state and goes on from there
//   when switched on again. Deactivating its object takes it back to its default state (or to
//   none), which starts afresh when the object is active again.
// - A track whose object cannot be found when its state starts writes one debug line and is
//   left out. A state that has reached its end stops writing: its last pose stays until
//   something else moves the objects.
class Animator final : public Behaviour {
public:
  Animator() : Behaviour(TickPass::Animation) {}

  // Adds a state. One without a clip plays nothing and reads as finished at once.
  void addState(std::string name, AnimationClipRef clip = nullptr);
  [[nodiscard]] bool hasState(std::string_view name) const;
  // The state taken when nothing has been played yet (at once, if nothing has) and after the
  // object was deactivated.
  void setDefaultState(std::string_view name);

  void play(std::string_view state);
  // Empty when no state has been played.
  [[nodiscard]] std::string_view currentState() const;
  // Seconds into the current pass of the current state.
  [[nodiscard]] float stateTime() const { return time_; }
  // True once a state that does not loop has reached its end.
  [[nodiscard]] bool stateFinished() const { return finished_; }

protected:
  void onUpdate() override;
  void onDisable() override;

private:
  // What the animator keeps for one track of a state, side by side, as every frame reads it: the
  // stretch between the key the playhead was last found at and the next one is copied from the
  // clip, so that a frame spent inside it reads neither the clip's track nor its keys (only an
  // alpha or sprite track calls its setter there), and the last turn written is kept with its
  // angle, so that a turn that holds still is not worked out again.
  struct TrackPlay {
    Handle<GameObject> target;  // found when the state starts
    int shownKey = -1;          // the key a held track last applied
    std::uint32_t lastKey = 0;  // the key the playhead was last found at
    TrackKind kind = TrackKind::Position;
    bool hasNext = false;  // a key follows lastKey
    float fromTime = 0.0f;
    float toTime = -1.0f;  // before fromTime until a key has been found: nothing is copied yet
    Vec3 fromValue{};
    Vec3 toValue{};
    float turnDegrees = 0.0f;  // the angle of `turn`; no turn is the turn of 0 degrees
    Quat turn{};
  };
  struct State {
    std::string name;
    AnimationClipRef clip;
    std::vector<TrackPlay> tracks;  // one per track of the clip
  };

  [[nodiscard]] State* findState(std::string_view name) const;
  void start(State* state);
  // Each returns false when an event or a write switched the state or the animator off: the
  // pass of the old state ends there.
  bool begin(State& state, std::uint64_t generation);
  bool advance(const AnimationClip& clip, float deltaTime, std::uint64_t generation);
  bool runEvents(const AnimationClip& clip, float from, float to, bool includeFrom, std::uint64_t generation);
  void bindTargets(State& state);
  void writePose(State& state, std::uint64_t generation);
  void writeTransform(TrackPlay& play, const AnimationClip::Track& track, Transform& transform) const;
  [[nodiscard]] bool stillRunning(std::uint64_t generation) const;

  std::vector<std::unique_ptr<State>> states_;
  State* current_ = nullptr;
  State* default_ = nullptr;
  float time_ = 0.0f;
  bool starting_ = false;  // the current state has not shown its first pose yet
  bool finished_ = false;
  std::uint64_t generation_ = 0;  // counts state starts
};

// Binds an operation of an object or behaviour that may be destroyed before the binding runs:
// the result does nothing once its target is gone. For clip events, alpha and sprite setters and
// tween callbacks, e.g. `whileAlive(renderer, &SpriteRenderer::setAlpha)` or
// `whileAlive(controller, [](Controller& c) { c.LoadingScene(); })`.
template <class T, class F>
auto whileAlive(T& target, F operation) {
  const Handle<T> handle(target.handle().id());
  return [handle, operation](auto... values) {
    if (T* alive = handle.get()) std::invoke(operation, *alive, values...);
  };
}

}  // namespace engine
