#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/handle.hpp"
#include "engine/math.hpp"

namespace engine {

class Button;
class GameObject;
class ScrollBar;
class ScrollView;
class World;

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

// The keys that scroll a scroll view (see ScrollView in ui.hpp).
enum class ScrollKey : std::uint8_t { Up, Down, PageUp, PageDown, Home, End };

// One finger on the screen, in logical screen pixels. `deltaPosition` is how far it moved this
// frame.
struct Touch {
  int fingerId = -1;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Canceled;
};

// The frame's input: the pointer, the touches and the back key, in logical screen pixels
// (1920 x 1080, origin bottom-left; see camera.hpp).
//
// The platform (or a test) queues events between frames; the world's input pass, the first pass
// of every frame, applies them in order. Every event counts, so a press and a release queued for
// one frame both happen in it.
//
// The pointer is held by one source at a time: the mouse's primary button, or the finger that
// went down while the pointer was free (its Began presses the pointer, Moved moves it, Ended or
// Canceled releases it). Only the source that holds the pointer moves and releases it: a finger
// that goes down while the pointer is held is a touch and nothing more, and the mouse leaves a
// finger's hold alone (its moves, presses and releases change nothing then). Once the holder
// lets go, the next mouse press or finger down takes the pointer. The mouse creates no touch.
//
// What the pointer does:
// - Press over the interface: where a raycast-target image lies under the pointer, the press is
//   the interface's alone and no collider beneath it gets it, so a dialog's dimmed backdrop or a
//   panel shields the world behind it. Decorations over the world are not raycast targets.
// - Press elsewhere: the topmost collider under the pointer (the screen point through the main camera,
//   then Physics2D::overlapPoint) gets it; every behaviour on that object receives
//   `deliverPress`, which reaches only enabled behaviours of an active object. Without a main
//   camera a press reaches no collider (with a debug line).
// - Release: the object that got the press receives `deliverRelease`, wherever the pointer is
//   now, if it still exists.
// - Click: a press over a button and the release over the same button clicks it (Button::click,
//   which a button that is not interactable ignores). A scroll bar pressed follows the pointer
//   until the release. A button or scroll bar is reached through the topmost raycast-target image
//   under the pointer (uiHitTest), on the control's object or below it.
// - A press that finds nothing to answer it (no collider, and no interactable button, scroll bar
//   or scroll view) is listed in `emptyPresses`, so that the game can show the child that it was
//   heard.
// - A scroll view pressed (through an image on it or below it) follows the pointer's moves until
//   the release: its content moves with the finger. The wheel scrolls the scroll view under the
//   pointer, the scroll keys the first shown scroll view.
//
// Touches: a touch that neither moved nor ended this frame reads Stationary; an Ended or
// Canceled touch is seen for exactly one frame, then it is gone. A touch that begins and ends in
// one frame shows Began in that frame and Ended in the next, so no phase is lost; a finger that
// taps again meanwhile is a new touch beside it, with the same finger id.
class Input {
public:
  Input();

  // ---- Feeding, between frames ----
  void queuePointerMove(Vec2 screen);
  void queuePointerDown(Vec2 screen);
  void queuePointerUp(Vec2 screen);
  void queueTouch(int fingerId, TouchPhase phase, Vec2 screen);
  void queueBackKey();
  // Notches of the mouse wheel: positive turns away from the player, toward the content's top.
  void queueWheel(float notches);
  void queueScrollKey(ScrollKey key);

  // The input pass: applies what arrived since the last frame and delivers presses, releases and
  // clicks.
  void beginFrame(World& world);

  // ---- Reading, during a frame ----
  [[nodiscard]] Vec2 pointerPosition() const { return pointerPosition_; }
  [[nodiscard]] bool pointerHeld() const { return holder_.kind != PointerHolder::Kind::Nobody; }
  [[nodiscard]] bool pointerPressedThisFrame() const { return pressedThisFrame_; }
  [[nodiscard]] bool pointerReleasedThisFrame() const { return releasedThisFrame_; }
  // What the pointer's press went to while it is held: the object of the collider pressed, and
  // the button pressed (whether or not it is interactable); nullptr when none.
  [[nodiscard]] GameObject* pressedObject() const;
  [[nodiscard]] Button* pressedButton() const;
  // Where this frame's presses found nothing to answer them, in the order they came.
  [[nodiscard]] std::span<const Vec2> emptyPresses() const { return emptyPresses_; }

  // Touches in the order their fingers went down.
  [[nodiscard]] int touchCount() const { return static_cast<int>(touches_.size()); }
  [[nodiscard]] std::span<const Touch> touches() const { return touches_; }
  // An index out of range reads as a Canceled touch of finger -1, with a debug line.
  [[nodiscard]] const Touch& touch(int index) const;

  // True in the frame in which the back key went down.
  [[nodiscard]] bool backKeyDown() const { return backKeyDown_; }

  // The user interface under a screen point (see uiHitTest in ui.hpp), and under the pointer.
  [[nodiscard]] GameObject* uiHitTest(const World& world, Vec2 screen) const;
  [[nodiscard]] bool isPointerOverUi(const World& world) const;

private:
  enum class EventKind : std::uint8_t { PointerMove, PointerDown, PointerUp, Touch, BackKey, Wheel, ScrollKey };
  struct QueuedEvent {
    EventKind kind = EventKind::PointerMove;
    Vec2 position;
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    float notches = 0.0f;
    ScrollKey key = ScrollKey::Up;
  };

  // Who holds the pointer down.
  struct PointerHolder {
    enum class Kind : std::uint8_t { Nobody, Mouse, Finger };
    Kind kind = Kind::Nobody;
    int fingerId = 0;  // for a finger
  };

  void apply(World& world, const QueuedEvent& event);
  void mouseMove(Vec2 screen);
  void mouseDown(World& world, Vec2 screen);
  void mouseUp(World& world, Vec2 screen);
  void fingerDrivesPointer(World& world, const QueuedEvent& event);
  [[nodiscard]] bool heldBy(PointerHolder::Kind kind) const { return holder_.kind == kind; }
  [[nodiscard]] bool heldByFinger(int fingerId) const;
  void pointerDown(World& world, PointerHolder holder, Vec2 screen);
  void pointerUp(World& world, Vec2 screen);
  void pointerMove(Vec2 screen);
  void pressCollider(World& world);
  void releaseCollider();
  void pressUi(GameObject* hit);
  void releaseUi(World& world);
  void turnWheel(World& world, float notches);
  void pressScrollKey(World& world, ScrollKey key);
  void ageTouches();
  void applyTouch(const QueuedEvent& event);
  // The index of the finger's touch that can still move or end; touches_.size() when none.
  [[nodiscard]] std::size_t liveTouch(int fingerId) const;

  // An end that arrived in the frame its touch began; it shows in the next frame.
  struct HeldEnd {
    bool held = false;
    TouchPhase phase = TouchPhase::Ended;
    Vec2 position;
  };

  std::vector<QueuedEvent> queue_;     // arrived since the last input pass
  std::vector<QueuedEvent> applying_;  // being applied now
  PointerHolder holder_;

  std::vector<Touch> touches_;
  std::vector<HeldEnd> heldEnds_;  // one per touch, at the same index
  std::vector<Vec2> emptyPresses_;  // this frame's
  Vec2 pointerPosition_;
  bool pressedThisFrame_ = false;
  bool releasedThisFrame_ = false;
  bool backKeyDown_ = false;

  Handle<GameObject> pressedObject_;
  Handle<Button> pressedButton_;
  Handle<ScrollBar> draggedBar_;
  Handle<ScrollView> draggedView_;
};

}  // namespace engine
