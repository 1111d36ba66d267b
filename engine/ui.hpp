#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/camera.hpp"
#include "engine/event.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/sprite.hpp"

namespace engine {

class World;

// The user interface is laid out in canvas pixels.
//
// A canvas covers the whole logical screen; its reference resolution is the screen's 1920 x 1080,
// so one canvas pixel is one screen pixel (origin bottom-left). The objects under a canvas place
// themselves with their ordinary transforms, read in canvas pixels: an object's position is its
// centre, so its local position is its centre relative to its parent's centre, and the canvas's
// own centre is the middle of the screen (960, 540). A child of the canvas at (0, 0, 0) sits in
// the middle of the screen, one at (-860, 440, 0) near the top-left corner, and a child of a
// panel at (0, 0, 0) in the middle of the panel. Local scale scales an element and everything
// below it; turns are not applied to the rectangles. The canvas object's own transform does not
// move the interface: a scene may scale it (by 0.01, say) so that its elements' world positions
// read in world units, and the layout stays the same.
//
// Drawing order: canvases by sorting order, lowest first, equal orders in creation order; inside
// a canvas in hierarchy order (each object before its children, children in the order they were
// added), so later elements lie over earlier ones. A canvas inside another canvas is a canvas of
// its own: it covers the screen too and is ordered by its own sorting order. The user interface
// lies over the world's sprites.
//
// A sprite renderer under a canvas belongs to that canvas's interface: it is drawn with the
// canvas's images and texts, at its place in the hierarchy (its sorting order plays no part
// there), and never with the world's sprites. Its object stands for the sprite's pivot, and the
// picture is its pixel size times the object's scale in canvas pixels (pixels per unit play no
// part either); colour, opacity and flip are the renderer's own, and it takes no clicks.

// Marks its object as the root of a screen-space user interface. Switching the canvas off hides
// everything under it, canvases inside it at any depth included, and takes it out of hit tests.
class Canvas final : public Behaviour {
public:
  static constexpr Vec2 kReferenceResolution = kScreenSize;

  Canvas() = default;
  explicit Canvas(int sortingOrder) : sortingOrder(sortingOrder) {}

  int sortingOrder = 0;
};

// Images and texts are rectangles of `size` canvas pixels (at scale 1) centred on their object.

// The nearest canvas on `object` or above it, on or off; nullptr outside any canvas.
[[nodiscard]] Canvas* canvasOf(const GameObject& object);
// The rectangle of `size` on `object`, on the logical screen. Outside any canvas the world origin
// stands in for the canvas centre.
[[nodiscard]] Rect uiScreenRect(const GameObject& object, Vec2 size);

// A picture on the user interface. An empty sprite draws a plain rectangle of `color`. An image
// that is a raycast target (the default) catches the pointer: it is what the hit test finds and
// what makes a button or a scroll bar on its object, or above it, reachable.
class Image final : public Behaviour {
public:
  Image() = default;
  explicit Image(SpriteRef sprite, Vec2 size = {100.0f, 100.0f}) : sprite(std::move(sprite)), size(size) {}

  SpriteRef sprite;
  Vec2 size{100.0f, 100.0f};
  Color color = Color::white();
  bool raycastTarget = true;

  // Opacity alone, keeping red, green and blue; what an animator's alpha track binds.
  void setAlpha(float alpha) { color.a = alpha; }
  [[nodiscard]] Rect screenRect() const { return uiScreenRect(gameObject(), size); }
};

// A text label. It never catches the pointer.
class Text final : public Behaviour {
public:
  static constexpr int kDefaultFontSize = 36;

  Text() = default;
  explicit Text(std::string text, int fontSize = kDefaultFontSize) : text(std::move(text)), fontSize(fontSize) {}

  std::string text;
  int fontSize = kDefaultFontSize;
  Vec2 size{160.0f, 40.0f};
  Color color = Color::black();

  // Opacity alone, keeping red, green and blue; what an animator's alpha track binds.
  void setAlpha(float alpha) { color.a = alpha; }
  [[nodiscard]] Rect screenRect() const { return uiScreenRect(gameObject(), size); }
};

// A tap target on the user interface. It has no rectangle of its own: it is reached through the
// raycast-target images on its object or below it, and a click is a pointer press and release
// over the same button (see Input).
//
// Listeners take no arguments; a listener that needs one carries it in its capture, the way the
// scenes bind a button to an operation with an argument:
//     button.onClick.addListener([&selection] { selection.LevelSelect(3); });
//     button.onClick.addListener([&intro, &button] { intro.onStop(button); });
class Button final : public Behaviour {
public:
  bool interactable = true;  // a button that is not interactable ignores clicks
  Event<> onClick;

  // Clicks the button as the child's tap does: the listeners run in the order attached, unless
  // the button is not interactable or not active and enabled. A listener's error is logged and
  // ends that click.
  void click();
};

// A scroll bar's value runs from 0 to 1: from the bottom to the top of a vertical bar, from the
// left to the right of a horizontal one. The track is the image on the bar's own object: while
// the pointer that went down on the bar (or on an image below it) is held, the value follows the
// pointer along the track. A bar without its own image keeps its value.
class ScrollBar final : public Behaviour {
public:
  enum class Direction : std::uint8_t { BottomToTop, LeftToRight };

  ScrollBar() = default;
  explicit ScrollBar(float value, Direction direction = Direction::BottomToTop) : direction(direction) {
    setValueWithoutNotify(value);
  }

  Direction direction = Direction::BottomToTop;
  // Raised with the new value whenever the value changes.
  Event<float> onValueChanged;

  [[nodiscard]] float value() const { return value_; }
  // Clamps to 0..1 and raises `onValueChanged` when the value changed; a value that is not a
  // number keeps the current one, with a debug line.
  void setValue(float value);
  void setValueWithoutNotify(float value);
  // Sets the value from a screen point along the track.
  void dragTo(Vec2 screenPixels);

private:
  float value_ = 0.0f;
};

// A window onto content taller than itself, kept in step with a scroll bar (value 1 at the top,
// 0 at the end): it scrolls by the bar, by a finger or the mouse dragging on it (the content moves
// with the finger), by the mouse wheel over it and by the arrow, page and home/end keys (see
// Input). It is reached like a button, through a raycast-target image on its object or below it;
// that image's height is a page. `travel` is how far the content moves from its top to its end,
// in canvas pixels.
class ScrollView final : public Behaviour {
public:
  Handle<ScrollBar> bar;
  float travel = 0.0f;
  float step = 60.0f;  // canvas pixels per notch of the wheel and per arrow key

  // Moves the content by `pixels` toward its end (up the screen); a negative number toward its top.
  void scrollBy(float pixels);
  [[nodiscard]] float pageHeight() const;
};

// One image, text or sprite renderer to draw (exactly one of the three is set), with its rectangle
// on the logical screen. A sprite's rectangle already stands where its pivot puts it; the flips
// say whether its picture is mirrored (the renderer's own flip, or a negative scale).
struct UiDrawItem {
  const Image* image = nullptr;
  const Text* text = nullptr;
  const SpriteRenderer* sprite = nullptr;
  Rect screenRect;
  int canvasSortingOrder = 0;
  bool flipX = false;
  bool flipY = false;
};

// The images, texts and sprite renderers (those with a sprite) a frontend draws this frame, back
// to front (in the drawing order above): those enabled on active objects, not being destroyed,
// under an active, enabled canvas that lies inside no switched-off canvas. Fills the caller's
// vector (cleared first), so a frontend that keeps it allocates nothing.
void collectUiDrawList(const World& world, std::vector<UiDrawItem>& out);

// The object of the topmost raycast-target image, enabled on an active object under a canvas
// that the draw list shows, whose rectangle holds the screen point (edges included); nullptr
// when the point is over no such image. The topmost is the last one in drawing order.
[[nodiscard]] GameObject* uiHitTest(const World& world, Vec2 screenPixels);

// The nearest active, enabled T on `object` or above it; nullptr when there is none. A hit on an
// image reaches the button or scroll bar this finds.
template <class T>
[[nodiscard]] T* nearestInParents(GameObject* object) {
  for (GameObject* o = object; o; o = o->parent()) {
    for (const auto& behaviour : o->behaviours()) {
      if (auto* typed = behaviourAs<T>(behaviour.get()); typed && typed->isActiveAndEnabled()) return typed;
    }
  }
  return nullptr;
}

}  // namespace engine
