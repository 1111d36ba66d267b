#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"

namespace engine {

class World;

// A picture as the scenes hand it around: a name (the game reads gift numbers from it), the key
// of the picture among the game's assets, its size in pixels, how many pixels make one world
// unit and the pivot (0..1 across the picture; (0.5, 0.5) is its centre). Sprites never change
// once made and are shared, so two references to one sprite are the same picture.
struct Sprite {
  std::string name;
  std::string picture;
  Vec2 pixelSize{100.0f, 100.0f};
  float pixelsPerUnit = 100.0f;
  Vec2 pivot{0.5f, 0.5f};

  // The picture's size in world units at scale 1.
  [[nodiscard]] Vec2 worldSize() const { return pixelSize * (1.0f / pixelsPerUnit); }
};

using SpriteRef = std::shared_ptr<const Sprite>;

// A shared sprite. A pixels-per-unit value that is not positive falls to 100 with a debug line.
[[nodiscard]] SpriteRef makeSprite(std::string name, std::string picture, Vec2 pixelSize = {100.0f, 100.0f},
                                   float pixelsPerUnit = 100.0f, Vec2 pivot = {0.5f, 0.5f});

// Draws a sprite at its object's transform: in world space, or, under a canvas, as part of that
// canvas's interface (see collectUiDrawList). Switching the renderer off hides the picture. In the
// world, higher sorting orders are drawn over lower ones; a renderer's sorting order also decides
// which collider on screen is the topmost (see Physics2D).
class SpriteRenderer final : public Behaviour {
public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(SpriteRef sprite, int sortingOrder = 0) : sprite(std::move(sprite)), sortingOrder(sortingOrder) {}

  SpriteRef sprite;  // empty: nothing is drawn
  int sortingOrder = 0;
  Color color = Color::white();  // multiplies the picture
  bool flipX = false;            // mirrors the picture about its pivot

  // Opacity alone, keeping red, green and blue; what an animator's alpha track binds.
  void setAlpha(float alpha) { color.a = alpha; }
};

// The renderers a frontend draws in the world this frame, back to front: those enabled on active
// objects that are not being destroyed, that have a sprite and that lie under no canvas (those
// are drawn with their canvas's interface, see collectUiDrawList). They come by sorting order,
// lowest first; on equal orders in hierarchy order (root objects in creation order, each object
// before its children, children in the order they were added), so a later one is drawn over an
// earlier one.
// Fills the caller's vector (cleared first), so a frontend that keeps it allocates nothing.
void collectSpriteDrawList(const World& world, std::vector<const SpriteRenderer*>& out);

}  // namespace engine
