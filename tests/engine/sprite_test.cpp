/*
 * Checks a sprite's size in world units and which renderers the world's draw list holds, in what
 * order. Each test builds a small hierarchy, calls settle, changes some states if needed, and
 * compares the names that drawnNames reads from the collected list. Because all the renderers made
 * by the helper share one picture, the object's name is what tells them apart.
 */
#include "engine/sprite.hpp"

#include <string>
#include <vector>

#include "engine/ui.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vec2;

class SpriteTest : public support::SceneFixture {
protected:
  engine::SpriteRef picture = engine::makeSprite("Cake1", "episodes/cake_1.png", {200.0f, 50.0f}, 100.0f);

  SpriteRenderer& renderer(GameObject& object, int sortingOrder) {
    return object.addBehaviour<SpriteRenderer>(picture, sortingOrder);
  }
  std::vector<std::string> drawnNames() {
    // These are bare pointers into the world, so they are turned into names before anything can
    // destroy a renderer.
    std::vector<const SpriteRenderer*> list;
    engine::collectSpriteDrawList(world, list);
    std::vector<std::string> names;
    for (const SpriteRenderer* r : list) names.push_back(r->gameObject().name());
    return names;
  }
};

TEST_F(SpriteTest, SpriteSizeInWorldUnitsAndBadPixelsPerUnit) {
  // 200 by 50 pixels at 100 pixels per unit give 2 by 0.5 units.
  EXPECT_EQ(picture->worldSize(), (Vec2{2.0f, 0.5f}));
  EXPECT_EQ(picture->pivot, (Vec2{0.5f, 0.5f}));
  // Zero would be a division by zero, so 100 is used in its place and the mistake is logged: 300
  // by 100 pixels become 3 by 1 units.
  const auto bad = engine::makeSprite("Bad", "bad.png", {300.0f, 100.0f}, 0.0f);
  EXPECT_FLOAT_EQ(bad->pixelsPerUnit, 100.0f);
  EXPECT_EQ(bad->worldSize(), (Vec2{3.0f, 1.0f}));
  EXPECT_TRUE(support::logged("sprite Bad has no positive pixels per unit"));
}

TEST_F(SpriteTest, DrawListIsBySortingOrderThenHierarchyOrder) {
  GameObject& back = make("Back");
  renderer(back, 0);
  GameObject& piece = make("Piece");
  renderer(piece, 5);
  GameObject& pieceChild = make("PieceChild", &piece);
  renderer(pieceChild, 0);
  GameObject& later = make("Later");
  renderer(later, 0);
  GameObject& laterChild = make("LaterChild", &later);
  renderer(laterChild, -3);
  GameObject& firstChild = make("FirstChild", &back);  // added after the others, still under Back
  renderer(firstChild, 0);
  settle();

  // Sorting order decides first: -3, then the four zeros, then 5. Among the zeros a parent comes
  // before its children and a whole subtree before the next root, whatever the order of creation.
  // A child does not inherit its parent's order, so PieceChild at 0 comes well before Piece at 5.
  EXPECT_EQ(drawnNames(), (std::vector<std::string>{"LaterChild", "Back", "FirstChild", "PieceChild", "Later", "Piece"}));
}

TEST_F(SpriteTest, DrawListLeavesOutWhatIsNotShown) {
  renderer(make("Shown"), 0);
  renderer(make("Off"), 0).setEnabled(false);
  make("NoPicture").addBehaviour<SpriteRenderer>();
  GameObject& hiddenParent = make("HiddenParent");
  renderer(make("UnderHidden", &hiddenParent), 0);
  GameObject& doomed = make("Doomed");
  renderer(doomed, 0);
  settle();
  hiddenParent.setActive(false);
  // No frame is stepped after this, so the object must leave the list as soon as it is marked for
  // destruction.
  world.destroy(doomed);

  EXPECT_EQ(drawnNames(), (std::vector<std::string>{"Shown"}));
}

TEST_F(SpriteTest, SpritesUnderACanvasAreLeftToTheCanvas) {
  renderer(make("World"), 0);
  GameObject& canvas = make("Canvas");
  canvas.addBehaviour<engine::Canvas>();
  // The canvas claims a renderer on its own object as well as those at any depth below it, and
  // Changer's high order of 100 does not lift it out.
  renderer(canvas, 0);
  GameObject& panel = make("Panel", &canvas);
  renderer(make("Changer", &panel), 100);
  GameObject& outer = make("Outer");
  renderer(make("Beside", &outer), 0);
  GameObject& closed = make("ClosedCanvas", &outer);
  // A disabled canvas still claims what is under it. Beside shares the parent Outer but has no
  // canvas above it, so it stays in the list.
  closed.addBehaviour<engine::Canvas>().setEnabled(false);
  renderer(make("UnderClosed", &closed), 0);
  settle();

  EXPECT_EQ(drawnNames(), (std::vector<std::string>{"World", "Beside"}))
      << "a sprite under a canvas, shown or not, is never drawn in the world";
}

}  // namespace
