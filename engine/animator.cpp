#include "engine/animator.hpp"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/game_object.hpp"
#include "engine/game_time.hpp"
#include "engine/guarded.hpp"
#include "engine/log.hpp"

namespace engine {
namespace {

// One long frame (the game coming back from the background) may pass over many passes of a
// short looping clip; past this many in one frame, the surplus whole passes are skipped with
// their events.
constexpr int kMaxLoopPassesPerFrame = 16;

using Key = AnimationClip::Key;

// What is left of a long frame once the surplus whole passes are skipped. A frame with no end (a
// clock lifted past the largest float) has no place within a pass to land on: it ends at the start.
float surplusWithinOnePass(float remaining, float length) {
  return std::isfinite(remaining) ? std::fmod(remaining, length) : 0.0f;
}

bool earlier(const Key& a, const Key& b) { return a.time < b.time; }

// The index of the last key at or before `time`; the first key before the first key's time.
std::size_t heldKey(const std::vector<Key>& keys, float time) {
  const auto after =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& key) { return t < key.time; });
  return after == keys.begin() ? 0 : static_cast<std::size_t>(after - keys.begin()) - 1;
}

// The same, trying first the key found last time and the one after it: from frame to frame the
// playhead mostly stays between the same two keys or moves on to the next pair.
std::size_t heldKey(const std::vector<Key>& keys, float time, std::uint32_t& last) {
  for (std::size_t at = last; at < keys.size() && at <= last + 1; ++at) {
    if (keys[at].time <= time && (at + 1 == keys.size() || time < keys[at + 1].time)) {
      last = static_cast<std::uint32_t>(at);
      return at;
    }
  }
  const std::size_t at = heldKey(keys, time);
  last = static_cast<std::uint32_t>(at);
  return at;
}

// The key the playhead stands at, as heldKey finds it, from the stretch copied into `play` while
// the playhead stays inside it; the clip's keys are read again only when it leaves.
template <class Play>
std::size_t keyAt(const std::vector<Key>& keys, float time, Play& play) {
  if (play.fromTime <= time && time < play.toTime) return play.lastKey;
  const std::size_t at = heldKey(keys, time, play.lastKey);
  play.hasNext = at + 1 < keys.size();
  play.fromTime = keys[at].time;
  play.toTime = play.hasNext ? keys[at + 1].time : std::numeric_limits<float>::infinity();
  play.fromValue = keys[at].value;
  play.toValue = play.hasNext ? keys[at + 1].value : keys[at].value;
  return at;
}

// The value between the keys around the playhead, linear, worked out exactly as from the keys.
template <class Play>
Vec3 interpolated(const std::vector<Key>& keys, float time, Play& play) {
  keyAt(keys, time, play);
  if (!play.hasNext || time <= play.fromTime) return play.fromValue;
  const float share = (time - play.fromTime) / (play.toTime - play.fromTime);
  return play.fromValue + (play.toValue - play.fromValue) * share;
}

template <class K, class Value>
std::vector<Key> toKeys(const std::vector<K>& keys, Value value) {
  assert(!keys.empty() && "an animation track needs at least one key");
  std::vector<Key> out;
  out.reserve(keys.size());
  for (const K& key : keys) out.push_back({std::max(0.0f, key.time), value(key)});
  std::stable_sort(out.begin(), out.end(), earlier);
  return out;
}

std::vector<Key> vectorKeys(const std::vector<VectorKey>& keys) {
  return toKeys(keys, [](const VectorKey& key) { return key.value; });
}

std::vector<Key> floatKeys(const std::vector<FloatKey>& keys) {
  return toKeys(keys, [](const FloatKey& key) { return Vec3{key.value, 0.0f, 0.0f}; });
}

// Each name a direct child, the first of that name; empty names (a leading or doubled slash)
// are passed over.
GameObject* descendantByPath(GameObject& from, std::string_view path) {
  GameObject* at = &from;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (name.empty()) continue;
    const auto& children = at->children();
    const auto found = std::find_if(children.begin(), children.end(),
                                    [name](const GameObject* child) { return child->name() == name; });
    if (found == children.end()) return nullptr;
    at = *found;
  }
  return at;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Clips

AnimationClip::AnimationClip(float length, bool loop) : length_(std::max(0.0f, length)), loop_(loop) {
  assert((!loop || length_ > 0.0f) && "a looping clip needs a length");
  if (loop_ && length_ <= 0.0f) loop_ = false;
}

AnimationClip& AnimationClip::addTrack(Track track) {
  if (!track.keys.empty()) tracks_.push_back(std::move(track));
  return *this;
}

AnimationClip& AnimationClip::position(TrackTarget target, const std::vector<VectorKey>& keys) {
  return addTrack({TrackKind::Position, std::move(target), vectorKeys(keys), {}, {}});
}

AnimationClip& AnimationClip::scale(TrackTarget target, const std::vector<VectorKey>& keys) {
  return addTrack({TrackKind::Scale, std::move(target), vectorKeys(keys), {}, {}});
}

AnimationClip& AnimationClip::rotation(TrackTarget target, const std::vector<FloatKey>& keys) {
  return addTrack({TrackKind::Rotation, std::move(target), floatKeys(keys), {}, {}});
}

AnimationClip& AnimationClip::active(TrackTarget target, const std::vector<FlagKey>& keys) {
  return addTrack({TrackKind::Active, std::move(target),
                   toKeys(keys, [](const FlagKey& key) { return Vec3{key.value ? 1.0f : 0.0f, 0.0f, 0.0f}; }), {}, {}});
}

AnimationClip& AnimationClip::alpha(std::function<void(float)> setAlpha, const std::vector<FloatKey>& keys) {
  assert(setAlpha && "an alpha track needs a setter");
  return addTrack({TrackKind::Alpha, {}, floatKeys(keys), std::move(setAlpha), {}});
}

AnimationClip& AnimationClip::sprite(std::function<void(int)> showFrame, const std::vector<FrameKey>& keys) {
  assert(showFrame && "a sprite track needs a setter");
  return addTrack({TrackKind::Sprite, {},
                   toKeys(keys, [](const FrameKey& key) { return Vec3{static_cast<float>(key.frame), 0.0f, 0.0f}; }),
                   {}, std::move(showFrame)});
}

AnimationClip& AnimationClip::event(float time, std::function<void()> action) {
  assert(action && "a clip event needs an action");
  const ClipEvent added{std::max(0.0f, time), std::move(action)};
  const auto at = std::upper_bound(events_.begin(), events_.end(), added.time,
                                   [](float t, const ClipEvent& e) { return t < e.time; });
  events_.insert(at, added);
  return *this;
}

// ---------------------------------------------------------------------------------------------
// The state machine

void Animator::addState(std::string name, AnimationClipRef clip) {
  assert(!findState(name) && "an animator state is added twice under one name");
  auto state = std::make_unique<State>();
  state->name = std::move(name);
  const std::size_t tracks = clip ? clip->tracks().size() : 0;
  state->clip = std::move(clip);
  state->tracks.resize(tracks);
  for (std::size_t i = 0; i < tracks; ++i) state->tracks[i].kind = state->clip->tracks()[i].kind;
  states_.push_back(std::move(state));
}

Animator::State* Animator::findState(std::string_view name) const {
  for (const auto& state : states_) {
    if (state->name == name) return state.get();
  }
  return nullptr;
}

bool Animator::hasState(std::string_view name) const { return findState(name) != nullptr; }

void Animator::setDefaultState(std::string_view name) {
  State* state = findState(name);
  if (!state) {
    debugLog("animator has no default state " + std::string(name));
    return;
  }
  default_ = state;
  if (!current_) start(state);
}

std::string_view Animator::currentState() const {
  return current_ ? std::string_view(current_->name) : std::string_view{};
}

void Animator::play(std::string_view name) {
  // The game asks for the running state every frame; names are unique, so that is the state.
  if (current_ && !finished_ && current_->name == name) return;
  State* state = findState(name);
  if (!state) {
    debugLog("animator has no state " + std::string(name));
    return;
  }
  if (state == current_ && !finished_) return;
  start(state);
}

void Animator::start(State* state) {
  current_ = state;
  time_ = 0.0f;
  starting_ = state != nullptr;
  finished_ = false;
  ++generation_;
}

void Animator::onDisable() {
  // Switched off, the animator keeps its place; its object deactivated, it starts afresh.
  if (enabled()) start(default_);
}

void Animator::onUpdate() {
  if (!current_) return;
  const std::uint64_t generation = generation_;
  State& state = *current_;
  if (!state.clip) {
    starting_ = false;
    finished_ = true;
    return;
  }
  if (starting_) {
    if (begin(state, generation)) writePose(state, generation);
    return;
  }
  const float deltaTime = time().deltaTime;
  if (finished_ || !(deltaTime > 0.0f)) return;  // frozen, or a clock reading that is not a number
  if (advance(*state.clip, deltaTime, generation)) writePose(state, generation);
}

bool Animator::begin(State& state, std::uint64_t generation) {
  starting_ = false;
  bindTargets(state);
  for (TrackPlay& play : state.tracks) play.shownKey = -1;
  const AnimationClip& clip = *state.clip;
  if (!runEvents(clip, 0.0f, 0.0f, true, generation)) return false;
  if (!clip.loops() && clip.length() <= 0.0f) finished_ = true;
  return true;
}

bool Animator::advance(const AnimationClip& clip, float deltaTime, std::uint64_t generation) {
  const float length = clip.length();
  if (!clip.loops()) {
    const float to = std::min(time_ + deltaTime, length);
    if (!runEvents(clip, time_, to, false, generation)) return false;
    time_ = to;
    finished_ = to >= length;
    return true;
  }
  float remaining = deltaTime;
  for (int passes = 1;; ++passes) {
    // The sum as the playhead will hold it decides: one that rounds up to the length wraps.
    if (const float to = time_ + remaining; to < length) {
      if (!runEvents(clip, time_, to, false, generation)) return false;
      time_ = to;
      return true;
    }
    // A rounded sum may have overshot the frame by a hair; the next pass starts at 0, not before.
    remaining = std::max(0.0f, remaining - (length - time_));
    if (!runEvents(clip, time_, length, false, generation)) return false;
    if (passes >= kMaxLoopPassesPerFrame) remaining = surplusWithinOnePass(remaining, length);
    time_ = 0.0f;
    if (!runEvents(clip, 0.0f, 0.0f, true, generation)) return false;
  }
}

bool Animator::runEvents(const AnimationClip& clip, float from, float to, bool includeFrom,
                         std::uint64_t generation) {
  for (const AnimationClip::ClipEvent& event : clip.events()) {
    if (event.time > to) break;
    if (event.time < from || (event.time == from && !includeFrom)) continue;
    // The playhead stands at the event while it runs, so the event reads its own time. One that
    // fails is logged and the pass goes on: the other events and the frame's pose still happen.
    time_ = event.time;
    runGuarded("clip event", event.action);
    if (!stillRunning(generation)) return false;
  }
  return true;
}

bool Animator::stillRunning(std::uint64_t generation) const {
  return generation == generation_ && isActiveAndEnabled();
}

void Animator::bindTargets(State& state) {
  const auto& tracks = state.clip->tracks();
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    const TrackTarget& target = tracks[i].target;
    if (tracks[i].kind == TrackKind::Alpha || tracks[i].kind == TrackKind::Sprite) continue;
    if (target.byHandle()) {
      state.tracks[i].target = target.object();
      if (!state.tracks[i].target) debugLog("animator state " + state.name + " drives an object that is gone");
      continue;
    }
    GameObject* found = descendantByPath(gameObject(), target.path());
    state.tracks[i].target = found ? found->handle() : Handle<GameObject>{};
    if (!found) {
      debugLog("animator state " + state.name + " finds no object " + target.path() + " below " + gameObject().name());
    }
  }
}

void Animator::writePose(State& state, std::uint64_t generation) {
  const auto& tracks = state.clip->tracks();
  for (std::size_t i = 0; i < state.tracks.size(); ++i) {
    TrackPlay& play = state.tracks[i];
    if (play.kind == TrackKind::Alpha) {
      const AnimationClip::Track& track = tracks[i];
      track.setAlpha(interpolated(track.keys, time_, play).x);
    } else if (play.kind == TrackKind::Active || play.kind == TrackKind::Sprite) {
      // Held tracks write only when a new key is reached, so the scene may change the flag or
      // the picture between keys.
      const int key = static_cast<int>(keyAt(tracks[i].keys, time_, play));
      if (key == play.shownKey) continue;
      const float value = play.fromValue.x;
      play.shownKey = key;
      if (play.kind == TrackKind::Sprite) {
        tracks[i].showFrame(static_cast<int>(value));
      } else if (GameObject* object = play.target.get()) {
        object->setActive(value != 0.0f);
      }
    } else if (GameObject* object = play.target.get()) {
      writeTransform(play, tracks[i], object->transform());
      continue;
    }
    // The setters and activation hooks run the scene's code, which may switch states.
    if (!stillRunning(generation)) return;
  }
}

void Animator::writeTransform(TrackPlay& play, const AnimationClip::Track& track, Transform& transform) const {
  const Vec3 value = interpolated(track.keys, time_, play);
  if (play.kind == TrackKind::Position) {
    transform.setLocalPosition(value);
  } else if (play.kind == TrackKind::Scale) {
    transform.setLocalScale(value);
  } else {
    // The same angle (to the bit) makes the same turn.
    if (std::bit_cast<std::uint32_t>(value.x) != std::bit_cast<std::uint32_t>(play.turnDegrees)) {
      play.turnDegrees = value.x;
      play.turn = Quat::aroundZ(value.x);
    }
    transform.setLocalRotation(play.turn);
  }
}

}  // namespace engine
