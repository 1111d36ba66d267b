/*
 * Turns queued platform events into pointer state, touch records and calls on behaviours and
 * controls. Once a frame, beginFrame clears the one-frame flags, ages the touches, then applies
 * the queue in arrival order. A finger event updates its touch record first and may then drive the
 * pointer, which the mouse shares through holder_. A press settles its targets as handles; moves
 * and the release act on those handles, so a target destroyed in between simply drops out.
 * touches_ and heldEnds_ run in parallel and must change together.
 */
#include "engine/input.hpp"

#include <algorithm>
#include <string>

#include "engine/camera.hpp"
#include "engine/collider.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"

namespace engine {
namespace {

// Room for a busy frame of events and for every finger of two hands, so that steady play never
// grows a list.
constexpr std::size_t kEventCapacity = 64;
constexpr std::size_t kTouchCapacity = 10;

bool isEnd(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
bool hasEnded(const Touch& touch) { return isEnd(touch.phase); }

// Calls `deliver` on every behaviour the object had when the delivery began; a hook that adds a
// behaviour does not reach the new one this time.
void deliverToAll(GameObject& object, void (Behaviour::*deliver)()) {
  // The size is read again each round, so a hook that shrinks the list cannot leave the index past
  // its end.
  const std::size_t count = object.behaviours().size();
  for (std::size_t i = 0; i < count && i < object.behaviours().size(); ++i) (object.behaviours()[i].get()->*deliver)();
}

template <class T>
Handle<T> handleOf(T* behaviour) {
  return behaviour ? Handle<T>(behaviour->handle().id()) : Handle<T>();
}

}  // namespace

Input::Input() {
  queue_.reserve(kEventCapacity);
  applying_.reserve(kEventCapacity);
  emptyPresses_.reserve(kEventCapacity);
  touches_.reserve(kTouchCapacity);
  heldEnds_.reserve(kTouchCapacity);
}

// ---- Feeding ----

void Input::queuePointerMove(Vec2 screen) { queue_.push_back({EventKind::PointerMove, screen}); }
void Input::queuePointerDown(Vec2 screen) { queue_.push_back({EventKind::PointerDown, screen}); }
void Input::queuePointerUp(Vec2 screen) { queue_.push_back({EventKind::PointerUp, screen}); }
void Input::queueBackKey() { queue_.push_back({EventKind::BackKey, {}}); }
void Input::queueWheel(float notches) {
  // Position, finger and phase are fillers here: apply() reads only the notches of a wheel event.
  queue_.push_back({EventKind::Wheel, {}, 0, TouchPhase::Began, notches, ScrollKey::Up});
}
void Input::queueScrollKey(ScrollKey key) {
  queue_.push_back({EventKind::ScrollKey, {}, 0, TouchPhase::Began, 0.0f, key});
}

void Input::queueTouch(int fingerId, TouchPhase phase, Vec2 screen) {
  queue_.push_back({EventKind::Touch, screen, fingerId, phase});
}

// ---- The input pass ----

void Input::beginFrame(World& world) {
  pressedThisFrame_ = false;
  emptyPresses_.clear();
  releasedThisFrame_ = false;
  backKeyDown_ = false;
  // Ageing comes before the new events; after them it would turn this frame's Began into
  // Stationary before anyone read it.
  ageTouches();
  applying_.clear();
  // The swap also trades the two buffers' storage, so both keep their capacity, and a hook that
  // queues an event cannot disturb the loop below.
  applying_.swap(queue_);  // events queued by hooks from here on wait for the next frame
  for (const QueuedEvent& event : applying_) apply(world, event);
  applying_.clear();
}

void Input::apply(World& world, const QueuedEvent& event) {
  switch (event.kind) {
    case EventKind::PointerMove:
      mouseMove(event.position);
      break;
    case EventKind::PointerDown:
      mouseDown(world, event.position);
      break;
    case EventKind::PointerUp:
      mouseUp(world, event.position);
      break;
    case EventKind::Touch:
      // The touch list is updated first, so a hook run by the pointer press already finds this
      // finger in touches().
      applyTouch(event);
      fingerDrivesPointer(world, event);
      break;
    case EventKind::BackKey:
      backKeyDown_ = true;
      break;
    case EventKind::Wheel:
      turnWheel(world, event.notches);
      break;
    case EventKind::ScrollKey:
      pressScrollKey(world, event.key);
      break;
  }
}

// ---- The pointer ----

// The mouse moves the pointer unless a finger holds it.
void Input::mouseMove(Vec2 screen) {
  if (!heldBy(PointerHolder::Kind::Finger)) pointerMove(screen);
}

void Input::mouseDown(World& world, Vec2 screen) {
  if (heldBy(PointerHolder::Kind::Nobody)) {
    pointerDown(world, {PointerHolder::Kind::Mouse}, screen);
  } else if (heldBy(PointerHolder::Kind::Mouse)) {
    pointerMove(screen);  // a second down of a held button is not a second press
  }
}

void Input::mouseUp(World& world, Vec2 screen) {
  if (heldBy(PointerHolder::Kind::Mouse)) {
    pointerUp(world, screen);
  } else if (heldBy(PointerHolder::Kind::Nobody)) {
    // With no press to end, only the position is taken over: no release is flagged or delivered.
    pointerMove(screen);
  }
}

void Input::fingerDrivesPointer(World& world, const QueuedEvent& event) {
  // Only a Began takes a free pointer. If fingers 1 and 2 are down and 1 lifts, the moves of 2
  // still leave the pointer alone.
  const bool holds = heldByFinger(event.fingerId);
  if (event.phase == TouchPhase::Began && heldBy(PointerHolder::Kind::Nobody)) {
    pointerDown(world, {PointerHolder::Kind::Finger, event.fingerId}, event.position);
  } else if (!holds) {
    return;  // another source holds the pointer: this finger is a touch and no more
  } else if (isEnd(event.phase)) {
    pointerUp(world, event.position);
  } else {
    pointerMove(event.position);  // also a repeated begin of the holding finger
  }
}

bool Input::heldByFinger(int fingerId) const {
  return heldBy(PointerHolder::Kind::Finger) && holder_.fingerId == fingerId;
}

void Input::pointerMove(Vec2 screen) {
  // Measured before the position is overwritten. The y axis points up, so a drag from y 300 to 340
  // scrolls by +40, the same direction as the Down key.
  const float rise = screen.y - pointerPosition_.y;
  pointerPosition_ = screen;
  // Set only while the pointer is held.
  if (ScrollBar* bar = draggedBar_.get()) bar->dragTo(screen);
  if (ScrollView* view = draggedView_.get()) view->scrollBy(rise);
}

void Input::pointerDown(World& world, PointerHolder holder, Vec2 screen) {
  pointerPosition_ = screen;
  // Position, holder and flag are set before anything is delivered, so hooks already read the
  // pointer as held at the new place.
  holder_ = holder;
  pressedThisFrame_ = true;
  // The interface lies over the world: a dialog's dimmed backdrop, a panel or a button keeps the
  // press from the world's colliders beneath it.
  GameObject* ui = engine::uiHitTest(world, pointerPosition_);
  // Runs for a press beside the interface too, since it replaces the button, bar and view handles
  // of the press before.
  pressUi(ui);
  if (ui) {
    pressedObject_.reset();
  } else {
    pressCollider(world);
  }
  const Button* button = pressedButton_.get();
  // A disabled button counts as no answer, although pressedButton() still reports it. A bare panel
  // also lands here: it shields the colliders but does nothing itself.
  if (!pressedObject_ && !(button && button->interactable) && !draggedBar_ && !draggedView_) {
    emptyPresses_.push_back(screen);
  }
}

void Input::pointerUp(World& world, Vec2 screen) {
  pointerPosition_ = screen;
  // Freed before the deliveries, so a release or click hook reads the pointer as no longer held.
  // The position is set first because the click test below looks under it.
  holder_ = {};
  releasedThisFrame_ = true;
  releaseCollider();
  releaseUi(world);
}

void Input::pressCollider(World& world) {
  // Cleared up front, so both early returns leave no object pressed.
  pressedObject_.reset();
  const Camera* camera = Camera::main(world);
  if (!camera) {
    debugLog("no main camera: the press reaches no collider");
    return;
  }
  Collider2D* hit = Physics2D::overlapPoint(world, camera->screenToWorld(pointerPosition_).xy());
  if (!hit) return;
  GameObject& object = hit->gameObject();
  // Stored before the delivery, so hooks can read pressedObject(), and as a handle, because a hook
  // may destroy the object before the release.
  pressedObject_ = object.handle();
  deliverToAll(object, &Behaviour::deliverPress);
}

void Input::releaseCollider() {
  GameObject* object = pressedObject_.get();
  // The handle is emptied before the hooks run, so pressedObject() reads nullptr inside them.
  pressedObject_.reset();
  if (object) deliverToAll(*object, &Behaviour::deliverRelease);
}

void Input::pressUi(GameObject* hit) {
  pressedButton_ = handleOf(nearestInParents<Button>(hit));
  ScrollBar* bar = nearestInParents<ScrollBar>(hit);
  draggedBar_ = handleOf(bar);
  // The bar goes to the pressed point at once, without waiting for a first move.
  if (bar) bar->dragTo(pointerPosition_);
  // A bar wins over a view around it; with both set, each pointer move would drag the bar and
  // scroll the view as well.
  draggedView_ = handleOf(bar ? nullptr : nearestInParents<ScrollView>(hit));
}

void Input::releaseUi(World& world) {
  // pointerUp does not pass through pointerMove, so the bar gets its last position here.
  if (ScrollBar* bar = draggedBar_.get()) bar->dragTo(pointerPosition_);
  draggedBar_.reset();
  draggedView_.reset();
  Button* pressed = pressedButton_.get();
  pressedButton_.reset();
  // The handle is already empty when click() runs. Sliding off the button and back before letting
  // go still clicks, because only the release point is tested.
  if (pressed && nearestInParents<Button>(engine::uiHitTest(world, pointerPosition_)) == pressed) pressed->click();
}

// ---- Scrolling ----

void Input::turnWheel(World& world, float notches) {
  if (ScrollView* view = nearestInParents<ScrollView>(engine::uiHitTest(world, pointerPosition_))) {
    // Positive notches head for the top while positive scroll amounts head down, hence the minus:
    // 2 notches at a step of 50 scroll by -100.
    view->scrollBy(-notches * view->step);
  }
}

void Input::pressScrollKey(World& world, ScrollKey key) {
  ScrollView* view = world.findBehaviour<ScrollView>();
  if (!view) return;
  switch (key) {
    case ScrollKey::Up: view->scrollBy(-view->step); break;
    case ScrollKey::Down: view->scrollBy(view->step); break;
    case ScrollKey::PageUp: view->scrollBy(-view->pageHeight()); break;
    case ScrollKey::PageDown: view->scrollBy(view->pageHeight()); break;
    case ScrollKey::Home: view->scrollBy(-view->travel); break;
    case ScrollKey::End: view->scrollBy(view->travel); break;
  }
}

// ---- Touches ----

void Input::ageTouches() {
  // Last frame's ended touches go; held ends show now; every other touch starts out still.
  std::size_t kept = 0;
  // Compacts both lists in place: kept never exceeds i, so no entry is overwritten before it is
  // read.
  for (std::size_t i = 0; i < touches_.size(); ++i) {
    if (hasEnded(touches_[i])) continue;
    Touch touch = touches_[i];
    if (const HeldEnd end = heldEnds_[i]; end.held) {
      // A touch that began at x 100 and ended at x 130 in the same frame shows Ended now, with a
      // delta of 30, and is dropped by the next ageing.
      touch.deltaPosition = end.position - touch.position;
      touch.position = end.position;
      touch.phase = end.phase;
    } else {
      touch.deltaPosition = {};
      touch.phase = TouchPhase::Stationary;
    }
    touches_[kept] = touch;
    heldEnds_[kept] = {};
    ++kept;
  }
  touches_.resize(kept);
  heldEnds_.resize(kept);
}

std::size_t Input::liveTouch(int fingerId) const {
  for (std::size_t i = 0; i < touches_.size(); ++i) {
    // Skipping a touch with a held end is what lets a second tap of the same finger open its own
    // entry.
    if (touches_[i].fingerId == fingerId && !hasEnded(touches_[i]) && !heldEnds_[i].held) return i;
  }
  return touches_.size();
}

void Input::applyTouch(const QueuedEvent& event) {
  const std::size_t index = liveTouch(event.fingerId);
  if (index == touches_.size()) {
    if (event.phase == TouchPhase::Began) {
      touches_.push_back({event.fingerId, event.position, {}, TouchPhase::Began});
      heldEnds_.push_back({});
    } else {
      debugLog("a touch of finger " + std::to_string(event.fingerId) + " that is not down is dropped");
    }
    return;
  }
  Touch& touch = touches_[index];
  const bool ends = isEnd(event.phase);
  if (ends && touch.phase == TouchPhase::Began) {
    // Position and delta stay as they are too; ageTouches applies the end in the next frame.
    heldEnds_[index] = {true, event.phase, event.position};  // the begin keeps its frame
    return;
  }
  // A repeated begin of a finger that is down is only a move.
  touch.deltaPosition = touch.deltaPosition + (event.position - touch.position);
  // Moved last, because the delta above is measured from the old position. Deltas add up over a
  // frame: x 10 to 15 to 22 gives 12.
  touch.position = event.position;
  if (ends) {
    touch.phase = event.phase;
  } else if (event.phase == TouchPhase::Moved && touch.phase != TouchPhase::Began) {
    touch.phase = TouchPhase::Moved;
  }
}

const Touch& Input::touch(int index) const {
  // Static, so the returned reference outlives the call. A reference to a real touch is good only
  // until the next input pass reshapes the list.
  static const Touch none{};
  if (index < 0 || index >= touchCount()) {
    debugLog("no touch at index " + std::to_string(index));
    return none;
  }
  return touches_[static_cast<std::size_t>(index)];
}

// ---- The user interface ----

GameObject* Input::pressedObject() const { return pressedObject_.get(); }
Button* Input::pressedButton() const { return pressedButton_.get(); }

// The engine:: prefix is needed: the bare name would find this member and call itself without end.
GameObject* Input::uiHitTest(const World& world, Vec2 screen) const { return engine::uiHitTest(world, screen); }

bool Input::isPointerOverUi(const World& world) const { return uiHitTest(world, pointerPosition_) != nullptr; }

}  // namespace engine
