/*
 * Queues pointer, touch, wheel and key events, runs frames with step() and checks what objects,
 * buttons and scroll bars receive. Queued events take effect in the next step(), in the order they
 * were queued. Targets are of two kinds: colliders in the world, reached through the main camera,
 * and images on a canvas, reached by screen pixel and tried first. Recorders write to one journal,
 * which tests compare as a whole and clear between stages. Tests that use scene objects call
 * settle() before sending events, so that the objects can be found.
 */
#include "engine/input.hpp"

#include <string>
#include <vector>

#include "engine/camera.hpp"
#include "engine/collider.hpp"
#include "engine/sprite.hpp"
#include "engine/ui.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using engine::Behaviour;
using engine::BoxShape;
using engine::Button;
using engine::Canvas;
using engine::Collider2D;
using engine::GameObject;
using engine::Image;
using engine::ScrollBar;
using engine::SpriteRenderer;
using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;

using Journal = std::vector<std::string>;

// Writes "<label>.press" and "<label>.release" into a shared journal.
class PressRecorder final : public Behaviour {
public:
  // The journal is held by reference, so the entries of all recorders end up in one list that
  // shows their order across objects.
  PressRecorder(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

private:
  void onPress() override { journal_.push_back(label_ + ".press"); }
  void onRelease() override { journal_.push_back(label_ + ".release"); }

  Journal& journal_;
  std::string label_;
};

class InputTest : public support::SceneFixture {
protected:
  Journal journal;
  engine::Input& input = world.input();
  // Runs mainCamera() while the fixture is being constructed. That works because the base class,
  // with its world and make(), is already complete, and it gives each test a main camera from the
  // start.
  engine::Camera& camera = mainCamera();

  engine::Camera& mainCamera() {
    GameObject& object = make("Main Camera");
    object.setTag("MainCamera");
    object.transform().setPosition({0.0f, 0.0f, -10.0f});
    return object.addBehaviour<engine::Camera>();
  }
  // The screen pixel of a world point, through the default camera at the origin.
  static Vec2 screenAt(float x, float y) { return {960.0f + 100.0f * x, 540.0f + 100.0f * y}; }

  // A unit box at `position` with a renderer of `sortingOrder` and a press recorder named after it.
  GameObject& pressable(const std::string& name, Vec3 position, int sortingOrder = 0) {
    // The name also serves as the journal label, so keep names unique within a test.
    GameObject& object = make(name);
    object.transform().setPosition(position);
    object.addBehaviour<SpriteRenderer>(nullptr, sortingOrder);
    object.addBehaviour<Collider2D>(BoxShape{});
    object.addBehaviour<PressRecorder>(journal, name);
    return object;
  }
  GameObject& canvas() {
    GameObject& object = make("Canvas");
    object.addBehaviour<Canvas>();
    return object;
  }
  // A button with its image, centred on the screen pixel.
  Button& button(GameObject& parent, Vec2 screen, Vec2 size = {200.0f, 100.0f}) {
    GameObject& object = make("Button", &parent);
    // Positions under the canvas count from the screen centre, so pixel (960, 800) becomes local
    // (0, 260).
    object.transform().setLocalPosition({screen.x - 960.0f, screen.y - 540.0f, 0.0f});
    object.addBehaviour<Image>(nullptr, size);
    return object.addBehaviour<Button>();
  }
  // Hides the fixture's tap that takes an object. Both events are queued before one step(), so the
  // press and the release are handled in the same frame.
  void tap(Vec2 screen) {
    input.queuePointerDown(screen);
    input.queuePointerUp(screen);
    step();
  }
};

TEST_F(InputTest, PressGoesToTheTopmostColliderAndReleaseToThePressedObject) {
  pressable("low", {0.0f, 0.0f, -2.0f}, 1);
  // At x = 0.1 the boxes overlap: "low" spans -0.5 to 0.5 and this one -0.2 to 0.8. It is farther
  // away, so its higher order decides.
  GameObject& high = pressable("high", {0.3f, 0.0f, 4.0f}, 4);
  high.addBehaviour<PressRecorder>(journal, "high2");
  pressable("aside", {3.0f, 0.0f, 0.0f});
  settle();

  input.queuePointerDown(screenAt(0.1f, 0.1f));
  step();
  EXPECT_EQ(journal, (Journal{"high.press", "high2.press"})) << "every behaviour of the topmost object";

  journal.clear();
  // The pointer is now over "aside", which must get neither the press nor the release.
  input.queuePointerMove(screenAt(3.0f, 0.0f));
  input.queuePointerUp(screenAt(3.0f, 0.0f));
  step();
  EXPECT_EQ(journal, (Journal{"high.release", "high2.release"})) << "the release follows the press, not the pointer";

  journal.clear();
  high.getBehaviour<SpriteRenderer>()->sortingOrder = 1;  // equal orders: the nearer one, "low"
  tap(screenAt(0.1f, 0.1f));
  EXPECT_EQ(journal, (Journal{"low.press", "low.release"}));

  journal.clear();
  // With the camera at x = 3 the middle of the screen shows (3, 0), where "aside" stands.
  // screenAt() no longer applies after this move.
  camera.transform().setPosition({3.0f, 0.0f, -10.0f});
  tap({960.0f, 540.0f});
  EXPECT_EQ(journal, (Journal{"aside.press", "aside.release"})) << "the screen point goes through the main camera";
}

TEST_F(InputTest, PressAndReleaseInOneFrameBothHappen) {
  pressable("item", {});
  settle();
  // First a press held over three frames, to show that the pressed flag lasts one frame while the
  // held flag stays on.
  input.queuePointerDown(screenAt(0.0f, 0.0f));
  step();
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_TRUE(input.pointerPressedThisFrame());
  step();
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_FALSE(input.pointerPressedThisFrame());
  input.queuePointerUp(screenAt(0.0f, 0.0f));
  step();

  journal.clear();
  tap(screenAt(0.2f, 0.2f));
  EXPECT_EQ(journal, (Journal{"item.press", "item.release"}));
  // Both flags are set although the pointer is already up again, so code that only polls the held
  // flag would miss such a tap.
  EXPECT_TRUE(input.pointerPressedThisFrame());
  EXPECT_TRUE(input.pointerReleasedThisFrame());
  EXPECT_FALSE(input.pointerHeld());
  EXPECT_EQ(input.pointerPosition(), screenAt(0.2f, 0.2f));
  step();
  EXPECT_FALSE(input.pointerPressedThisFrame());
  EXPECT_FALSE(input.pointerReleasedThisFrame());
}

TEST_F(InputTest, SwitchedOffBehavioursAndInactiveObjectsGetNoPress) {
  pressable("below", {}, 0);
  GameObject& above = pressable("above", {}, 5);
  auto& quiet = above.addBehaviour<PressRecorder>(journal, "quiet");
  settle();
  // Only the behaviour is off; the object's collider still takes the tap, and its other recorder
  // still answers.
  quiet.setEnabled(false);
  tap(screenAt(0.0f, 0.0f));
  EXPECT_EQ(journal, (Journal{"above.press", "above.release"}));

  journal.clear();
  above.setActive(false);
  tap(screenAt(0.0f, 0.0f));
  EXPECT_EQ(journal, (Journal{"below.press", "below.release"})) << "an inactive object's collider is not there";

  journal.clear();
  above.setActive(true);
  input.queuePointerDown(screenAt(0.0f, 0.0f));
  step();
  // This returns the object's first recorder, "above". The second one is still switched off, so
  // nothing is left to record the release.
  above.getBehaviour<PressRecorder>()->setEnabled(false);
  input.queuePointerUp(screenAt(0.0f, 0.0f));
  step();
  EXPECT_EQ(journal, (Journal{"above.press"})) << "switched off between press and release";
}

TEST_F(InputTest, TouchPhasesOverFrames) {
  const Vec2 start{400.0f, 300.0f};
  input.queueTouch(7, TouchPhase::Began, start);
  step();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).fingerId, 7);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.touch(0).position, start);

  step();
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary) << "neither moved nor ended";

  input.queueTouch(7, TouchPhase::Moved, {405.0f, 300.0f});
  input.queueTouch(7, TouchPhase::Moved, {410.0f, 305.0f});
  step();
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
  // The change is measured from the previous frame's position, (400, 300) to (410, 305), not from
  // the last queued move.
  EXPECT_EQ(input.touch(0).deltaPosition, (Vec2{10.0f, 5.0f})) << "the frame's moves add up";

  step();
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.touch(0).deltaPosition, (Vec2{}));

  input.queueTouch(7, TouchPhase::Ended, {410.0f, 305.0f});
  step();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
  step();
  EXPECT_EQ(input.touchCount(), 0) << "an ended touch is seen for one frame only";
}

TEST_F(InputTest, ATouchThatBeginsAndEndsInOneFrameShowsBothPhases) {
  // A touch shows one phase per frame, so its end waits for the next frame while the move is
  // merged into the beginning. The second tap gets an entry of its own, since the first one has
  // not yet shown its end.
  input.queueTouch(1, TouchPhase::Began, {100.0f, 100.0f});
  input.queueTouch(1, TouchPhase::Moved, {120.0f, 100.0f});
  input.queueTouch(1, TouchPhase::Ended, {130.0f, 100.0f});
  input.queueTouch(1, TouchPhase::Began, {500.0f, 500.0f});  // a quick second tap of the same finger
  step();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
  // The position already includes the move, though the phase still reads Began.
  EXPECT_EQ(input.touch(0).position, (Vec2{120.0f, 100.0f}));
  EXPECT_EQ(input.touch(1).fingerId, 1);
  EXPECT_EQ(input.touch(1).phase, TouchPhase::Began);
  EXPECT_TRUE(input.pointerPressedThisFrame());
  EXPECT_TRUE(input.pointerReleasedThisFrame()) << "the pointer gets every event at once";
  EXPECT_TRUE(input.pointerHeld()) << "the second tap holds it";

  // Two entries now carry finger id 1. The move must go to the one still down, not to the one
  // waiting to show its end.
  input.queueTouch(1, TouchPhase::Moved, {510.0f, 500.0f});
  step();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.touch(0).position, (Vec2{130.0f, 100.0f}));
  // From 120, the position shown last frame, to 130, where the touch ended.
  EXPECT_EQ(input.touch(0).deltaPosition, (Vec2{10.0f, 0.0f}));
  EXPECT_EQ(input.touch(1).phase, TouchPhase::Moved) << "the finger's events go to its live touch";
  step();
  ASSERT_EQ(input.touchCount(), 1);
  // The first tap's entry has gone after its one frame as Ended, so the second tap has moved from
  // index 1 to index 0.
  EXPECT_EQ(input.touch(0).position, (Vec2{510.0f, 500.0f}));
}

TEST_F(InputTest, TheFirstFingerDrivesThePointerAndTheMouseMakesNoTouch) {
  pressable("item", {});
  settle();
  // The mouse drives the pointer and presses objects but adds nothing to the touch list.
  tap(screenAt(0.0f, 0.0f));
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(journal, (Journal{"item.press", "item.release"}));

  journal.clear();
  input.queueTouch(1, TouchPhase::Began, screenAt(0.1f, 0.0f));
  step();
  EXPECT_EQ(journal, (Journal{"item.press"})) << "a touch presses the pointer";
  EXPECT_TRUE(input.pointerHeld());

  input.queueTouch(2, TouchPhase::Began, screenAt(5.0f, 0.0f));
  input.queueTouch(2, TouchPhase::Moved, screenAt(6.0f, 0.0f));
  step();
  EXPECT_EQ(input.pointerPosition(), screenAt(0.1f, 0.0f)) << "a second finger leaves the pointer alone";
  EXPECT_EQ(input.touchCount(), 2);

  input.queueTouch(1, TouchPhase::Moved, screenAt(2.0f, 1.0f));
  step();
  EXPECT_EQ(input.pointerPosition(), screenAt(2.0f, 1.0f));

  // The finger lifts away from the item at (0, 0), and the item still gets the release because it
  // took the press.
  input.queueTouch(1, TouchPhase::Ended, screenAt(2.0f, 1.0f));
  step();
  EXPECT_EQ(journal, (Journal{"item.press", "item.release"}));
  EXPECT_FALSE(input.pointerHeld());
  step();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).fingerId, 2) << "the remaining finger is now the first touch";
  // Becoming the first touch does not hand over the pointer: only a new press can take it once it
  // is free.
  EXPECT_FALSE(input.pointerHeld()) << "it went down while another finger drove the pointer";
}

// The pointer belongs to the source that pressed it until that source lets go: a finger and the
// mouse never release each other's press.
TEST_F(InputTest, TheSourceThatHoldsThePointerIsTheOneThatReleasesIt) {
  pressable("item", {});
  settle();

  input.queueTouch(1, TouchPhase::Began, screenAt(0.0f, 0.0f));
  step();
  // If the mouse's release were accepted here, the item would get a release while the finger is
  // still down.
  tap(screenAt(4.0f, 0.0f));  // the mouse, while the finger holds the pointer
  EXPECT_EQ(journal, (Journal{"item.press"}));
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_EQ(input.pointerPosition(), screenAt(0.0f, 0.0f)) << "the mouse does not move a finger's pointer";
  input.queueTouch(1, TouchPhase::Ended, screenAt(0.0f, 0.0f));
  step();
  EXPECT_EQ(journal, (Journal{"item.press", "item.release"})) << "the finger's own end releases";
  EXPECT_FALSE(input.pointerHeld());

  journal.clear();
  input.queuePointerDown(screenAt(0.0f, 0.0f));
  step();
  input.queueTouch(2, TouchPhase::Began, screenAt(4.0f, 0.0f));
  input.queueTouch(2, TouchPhase::Ended, screenAt(4.0f, 0.0f));
  step();
  EXPECT_EQ(journal, (Journal{"item.press"}));
  EXPECT_TRUE(input.pointerHeld()) << "a finger leaves the mouse's hold alone";
  // The finger began and ended within this frame, so its entry shows Began now and its end is
  // still to come. Finger 1's ended entry was dropped a frame earlier.
  EXPECT_EQ(input.touchCount(), 1) << "the finger is still a touch";
  input.queuePointerUp(screenAt(0.0f, 0.0f));
  step();
  EXPECT_EQ(journal, (Journal{"item.press", "item.release"}));

  journal.clear();
  // The mouse let go in the previous frame, so the pointer is free and this finger's press and
  // release both reach the item.
  input.queueTouch(3, TouchPhase::Began, screenAt(0.0f, 0.0f));
  input.queueTouch(3, TouchPhase::Ended, screenAt(0.0f, 0.0f));
  step();
  EXPECT_EQ(journal, (Journal{"item.press", "item.release"})) << "with the mouse up, a finger takes the pointer again";
}

TEST_F(InputTest, TouchOutOfRangeReadsAsCanceled) {
  const Touch& none = input.touch(0);
  EXPECT_EQ(none.fingerId, -1);
  EXPECT_EQ(none.phase, TouchPhase::Canceled);
  EXPECT_TRUE(support::logged("no touch at index 0"));
}

TEST_F(InputTest, BackKeyIsDownForOneFrame) {
  EXPECT_FALSE(input.backKeyDown());
  // Two presses in one frame count as one; they are not spread over two frames.
  input.queueBackKey();
  input.queueBackKey();
  step();
  EXPECT_TRUE(input.backKeyDown());
  step();
  EXPECT_FALSE(input.backKeyDown());
}

TEST_F(InputTest, AClickNeedsPressAndReleaseOverTheSameInteractableButton) {
  GameObject& root = canvas();
  Button& play = button(root, {960.0f, 540.0f});
  Button& other = button(root, {960.0f, 800.0f});
  // The icon has an image but no button, so a press that lands on it has to pass up to its parent.
  GameObject& icon = make("Icon", &play.gameObject());
  icon.addBehaviour<Image>(nullptr, Vec2{40.0f, 40.0f});
  settle();
  int clicks = 0;
  int otherClicks = 0;
  play.onClick.addListener([&] { ++clicks; });
  other.onClick.addListener([&] { ++otherClicks; });

  // The button covers x 860 to 1060 and y 490 to 590, the icon only 940 to 980 and 520 to 560.
  // This point is on the button beside the icon.
  tap({1000.0f, 560.0f});
  EXPECT_EQ(clicks, 1);
  tap({960.0f, 540.0f});
  EXPECT_EQ(clicks, 2) << "a tap on the button's icon reaches the button";

  // Two mismatched pairs in one frame: down on the first button and up on the second, then the
  // reverse. Each release is matched with its own press, so neither button is clicked.
  input.queuePointerDown({960.0f, 540.0f});
  input.queuePointerUp({960.0f, 800.0f});
  input.queuePointerDown({960.0f, 800.0f});
  input.queuePointerUp({960.0f, 540.0f});
  step();
  EXPECT_EQ(clicks, 2) << "released elsewhere, or pressed elsewhere";
  EXPECT_EQ(otherClicks, 0);

  play.interactable = false;
  tap({960.0f, 540.0f});
  EXPECT_EQ(clicks, 2) << "not interactable";

  play.interactable = true;
  GameObject& overlay = make("Overlay", &root);
  // It covers the whole screen and was made after the buttons under the same canvas, so it lies on
  // top. Having no button, it takes the tap without passing it on.
  overlay.addBehaviour<Image>(nullptr, Vec2{1920.0f, 1080.0f});
  settle();
  tap({960.0f, 540.0f});
  EXPECT_EQ(clicks, 2) << "an image over the button takes the tap";
}

TEST_F(InputTest, TheInterfaceShieldsTheWorldBeneathIt) {
  pressable("item", {});
  pressable("beside", {4.0f, 0.0f, 0.0f});
  GameObject& ui = canvas();
  Button& over = button(ui, screenAt(0.0f, 0.0f));
  // A dialog's dimmed backdrop: a plain raycast-target image, no button.
  GameObject& dim = make("Dim", &ui);
  // At 100 pixels per world unit this puts the image over "beside" at x = 4. It is 300 pixels wide
  // and so covers world x 2.5 to 5.5.
  dim.transform().setLocalPosition({100.0f * 4.0f, 0.0f, 0.0f});
  dim.addBehaviour<Image>(nullptr, Vec2{300.0f, 300.0f});
  // A decoration that lets taps through.
  GameObject& glow = make("Glow", &ui);
  glow.transform().setLocalPosition({-100.0f * 4.0f, 0.0f, 0.0f});
  // The image stays visible to the canvas but is skipped when looking for what lies under the
  // pointer, so the tap goes on to the collider.
  glow.addBehaviour<Image>(nullptr, Vec2{300.0f, 300.0f}).raycastTarget = false;
  pressable("under the glow", {-4.0f, 0.0f, 0.0f});
  settle();
  int clicks = 0;
  over.onClick.addListener([&] { ++clicks; });

  input.queuePointerDown(screenAt(0.0f, 0.0f));
  step();
  // Asked while the pointer is down on the button.
  EXPECT_TRUE(input.isPointerOverUi(world));
  input.queuePointerUp(screenAt(0.0f, 0.0f));
  step();
  tap(screenAt(4.0f, 0.0f));
  tap(screenAt(-4.0f, 0.0f));
  EXPECT_EQ(clicks, 1);
  // The whole journal is compared, which also proves that neither "item" under the button nor
  // "beside" under the backdrop was pressed.
  EXPECT_EQ(journal, (Journal{"under the glow.press", "under the glow.release"}))
      << "only the collider under a decoration that is no raycast target is pressed";

  dim.setActive(false);
  tap(screenAt(4.0f, 0.0f));
  EXPECT_EQ(journal.back(), "beside.release") << "with the backdrop gone the world takes taps again";
  EXPECT_EQ(input.uiHitTest(world, screenAt(0.0f, 0.0f)), &over.gameObject());
}

TEST_F(InputTest, PressesThatFindNothingAreListedForTheirFrame) {
  pressable("item", {});
  GameObject& ui = canvas();
  Button& asleep = button(ui, screenAt(-4.0f, 0.0f));
  // The button still covers its spot but does not answer a press, so the press counts as empty.
  asleep.interactable = false;
  GameObject& panel = make("Panel", &ui);
  panel.transform().setLocalPosition({400.0f, 0.0f, 0.0f});
  panel.addBehaviour<Image>(nullptr, Vec2{200.0f, 200.0f});
  settle();

  struct Case {
    Vec2 at;
    bool empty;
    const char* what;
  };
  // A press is empty when nothing acts on it, which is not the same as hitting nothing: the
  // panel's image stops the press from reaching the world and is still listed.
  const Case cases[] = {{screenAt(0.0f, 0.0f), false, "a collider answers"},
                        {screenAt(-4.0f, 0.0f), true, "a button that is not interactable"},
                        {screenAt(4.0f, 0.0f), true, "a panel's plain image"},
                        {screenAt(0.0f, 4.0f), true, "the bare world"}};
  for (const Case& c : cases) {
    input.queuePointerDown(c.at);
    step();
    // ASSERT stops the test here on a wrong size, so the index below is never used on an empty
    // list.
    ASSERT_EQ(input.emptyPresses().size(), c.empty ? 1u : 0u) << c.what;
    if (c.empty) {
      EXPECT_EQ(input.emptyPresses()[0], c.at) << c.what;
    }
    input.queuePointerUp(c.at);
    step();
    EXPECT_TRUE(input.emptyPresses().empty()) << "a release lists nothing: " << c.what;
  }
  // Two quick taps in one frame both count; a finger holding the pointer adds nothing more.
  input.queuePointerDown(screenAt(0.0f, 4.0f));
  // The mouse must let go before the finger begins, or the finger would not get the pointer and
  // its press would not be listed.
  input.queuePointerUp(screenAt(0.0f, 4.0f));
  input.queueTouch(1, TouchPhase::Began, screenAt(1.0f, 4.0f));
  step();
  EXPECT_EQ(input.emptyPresses().size(), 2u);
}

TEST_F(InputTest, WithoutAMainCameraPressesReachNoColliderButClicksStillWork) {
  pressable("item", {});
  Button& play = button(canvas(), screenAt(0.0f, 0.0f));
  settle();
  // Interface hits use screen pixels and need no camera; only the step from a pixel to a world
  // point does.
  camera.setEnabled(false);
  int clicks = 0;
  play.onClick.addListener([&] { ++clicks; });
  tap(screenAt(0.0f, 0.0f));
  // This lands at pixel x = 1260, past the button's right edge at 1060, so the press goes on to
  // the world, where the missing camera is logged.
  tap(screenAt(3.0f, 0.0f));
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(support::logged("no main camera"));
}

TEST_F(InputTest, APressedScrollBarFollowsThePointerUntilRelease) {
  GameObject& track = make("Track", &canvas());
  track.addBehaviour<Image>(nullptr, Vec2{20.0f, 400.0f});  // y from 340 to 740
  ScrollBar& bar = track.addBehaviour<ScrollBar>(1.0f);
  GameObject& handle = make("Handle", &track);
  // The handle is centred at y = 540 + 180 = 720 and covers 700 to 740, the top end of the track.
  handle.transform().setLocalPosition({0.0f, 180.0f, 0.0f});
  handle.addBehaviour<Image>(nullptr, Vec2{20.0f, 40.0f});
  settle();

  input.queuePointerDown({960.0f, 720.0f});  // on the handle, an image below the bar
  step();
  // The value is the pointer's height along the track: (720 - 340) / 400 = 0.95. The press sets it
  // at once, without a move.
  EXPECT_FLOAT_EQ(bar.value(), 0.95f);
  input.queuePointerMove({1500.0f, 440.0f});  // off the bar sideways: it still follows
  step();
  // (440 - 340) / 400 = 0.25. Only y counts, and the bar keeps the pointer although x is far
  // outside the track.
  EXPECT_FLOAT_EQ(bar.value(), 0.25f);
  input.queuePointerUp({960.0f, 340.0f});
  // Still in the same frame as the release; if it counted, the value would be 0.9.
  input.queuePointerMove({960.0f, 700.0f});
  step();
  EXPECT_FLOAT_EQ(bar.value(), 0.0f) << "the release sets the last value, later moves none";
}

// A window of 400 pixels onto 1000 pixels of content: the bar's value follows drags on the window,
// the wheel over it and the scroll keys, and stays between its ends.
TEST_F(InputTest, AScrollViewScrollsByDragWheelAndKeys) {
  GameObject& ui = canvas();
  GameObject& track = make("Track", &ui);
  // The track spans x 1440 to 1480 and the window 660 to 1260. They do not overlap, so a press on
  // the window cannot set the bar directly.
  track.transform().setLocalPosition({500.0f, 0.0f, 0.0f});
  track.addBehaviour<Image>(nullptr, Vec2{40.0f, 400.0f});
  ScrollBar& bar = track.addBehaviour<ScrollBar>(1.0f);
  GameObject& window = make("Window", &ui);
  window.addBehaviour<Image>(nullptr, Vec2{600.0f, 400.0f});
  auto& view = window.addBehaviour<engine::ScrollView>();
  // The view and its bar sit on separate objects, so the view has to be given the bar through a
  // handle.
  view.bar = engine::Handle<ScrollBar>(bar.handle().id());
  // The content's 1000 pixels less the window's 400 leave 600 to scroll, which corresponds to the
  // bar's full range from 1 to 0.
  view.travel = 600.0f;
  view.step = 60.0f;
  settle();

  input.queuePointerDown({960.0f, 500.0f});
  input.queuePointerMove({960.0f, 650.0f});  // the finger goes up: the content follows it
  step();
  // The drag of 150 pixels is 150 / 600 = 0.25 of the travel, taken from the starting value 1.
  EXPECT_FLOAT_EQ(bar.value(), 0.75f);
  EXPECT_TRUE(input.emptyPresses().empty()) << "a press on the window is answered";
  input.queuePointerUp({960.0f, 650.0f});
  // The pointer stays within the window, so the wheel below still finds the view.
  input.queuePointerMove({960.0f, 400.0f});
  step();
  EXPECT_FLOAT_EQ(bar.value(), 0.75f) << "after the release moves scroll nothing";

  input.queueWheel(-1.0f);  // toward the end
  step();
  // One notch moves by the step: 60 / 600 = 0.1.
  EXPECT_FLOAT_EQ(bar.value(), 0.65f);
  input.queuePointerMove({100.0f, 100.0f});
  input.queueWheel(-1.0f);
  step();
  EXPECT_FLOAT_EQ(bar.value(), 0.65f) << "the wheel scrolls only the view under the pointer";

  struct KeyCase {
    engine::ScrollKey key;
    float value;
  };
  // The cases run in order, each from the value the last one left: Down 0.65 to 0.55, PageDown
  // stops at 0 instead of going below, Up gives 0.1, Home jumps to 1 and PageUp stays there. The
  // pointer is still outside the window, so the keys, unlike the wheel, do not depend on it.
  const KeyCase keys[] = {{engine::ScrollKey::Down, 0.55f},   {engine::ScrollKey::PageDown, 0.0f},
                          {engine::ScrollKey::Up, 0.1f},      {engine::ScrollKey::Home, 1.0f},
                          {engine::ScrollKey::PageUp, 1.0f},  {engine::ScrollKey::End, 0.0f}};
  for (const KeyCase& k : keys) {
    input.queueScrollKey(k.key);
    step();
    EXPECT_NEAR(bar.value(), k.value, 1e-5f) << static_cast<int>(k.key);
  }
}

}  // namespace
