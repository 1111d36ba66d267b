/*
 * Checks the interface layer against exact pixel numbers: where elements land, which one the
 * pointer hits, in what order things are drawn, and how buttons and scroll bars answer input. The
 * interface tests build a small hierarchy with the fixture's helpers, call settle() so that the
 * objects join the scene, and then query it through uiHitTest or collectUiDrawList. Rectangles are
 * written as smallest x, smallest y, width and height, and an element at local zero under a canvas
 * is centred on (960, 540). Queries read the current state, so a test can flip a switch and simply
 * ask again.
 */
#include "engine/ui.hpp"

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/scene_fixture.hpp"

namespace {

using engine::Button;
using engine::Canvas;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Rect;
using engine::ScrollBar;
using engine::Text;
using engine::Vec2;
using engine::Vec3;

// Objects made through these helpers take no part in hit tests or draw lists until settle() or
// step() has let them join the scene.
class UiTest : public support::SceneFixture {
protected:
  // The canvas object gets no Image, so it is never itself a hit or a drawn item; only what hangs
  // below it is. A higher sortingOrder lies on top.
  GameObject& canvas(const char* name, int sortingOrder = 0) {
    GameObject& object = make(name);
    object.addBehaviour<Canvas>(sortingOrder);
    return object;
  }
  // A UI object with an image of `size` centred at `local` in its parent.
  GameObject& element(const char* name, GameObject& parent, Vec3 local, Vec2 size = {100.0f, 100.0f}) {
    GameObject& object = make(name, &parent);
    object.transform().setLocalPosition(local);
    // The null sprite is enough here: an Image without a picture still has a rectangle, catches
    // the pointer and appears in the draw list.
    object.addBehaviour<Image>(nullptr, size);
    return object;
  }
  // A miss comes back from uiHitTest as null; turning it into "none" lets the case tables compare
  // plain strings.
  std::string hitName(Vec2 screen) {
    GameObject* hit = engine::uiHitTest(world, screen);
    return hit ? hit->name() : "none";
  }
};

TEST_F(UiTest, ElementsAreLaidOutInCanvasPixelsAroundTheirParentsCentre) {
  GameObject& root = canvas("Canvas");
  root.transform().setPosition({40.0f, -7.0f, 0.0f});  // where the canvas object stands does not matter
  GameObject& panel = element("Panel", root, {-460.0f, 0.0f, 0.0f}, {800.0f, 600.0f});
  // The scale shrinks the panel's own rectangle and also the offsets and sizes of everything below
  // it.
  panel.transform().setLocalScale({0.5f, 0.5f, 1.0f});
  GameObject& icon = element("Icon", panel, {200.0f, 100.0f, 0.0f}, {100.0f, 40.0f});
  settle();

  EXPECT_EQ(root.getBehaviour<Image>(), nullptr);
  // Centre (960 - 460, 540) = (500, 540); 800 x 600 at half scale is 400 x 300, so the rectangle
  // starts at 500 - 200 = 300 and 540 - 150 = 390.
  EXPECT_EQ(panel.getBehaviour<Image>()->screenRect(), (Rect{300.0f, 390.0f, 400.0f, 300.0f}));
  // The icon sits (200, 100) from the panel's centre in the panel's scaled pixels: (100, 50).
  EXPECT_EQ(icon.getBehaviour<Image>()->screenRect(), (Rect{575.0f, 580.0f, 50.0f, 20.0f}));
  // The icon carries no canvas, nor does the panel; the search goes up the parents until it meets
  // one.
  EXPECT_EQ(engine::canvasOf(icon), root.getBehaviour<Canvas>());
}

TEST_F(UiTest, HitTestFindsTheTopmostRaycastTarget) {
  GameObject& back = canvas("Back", 0);
  GameObject& front = canvas("Front", 3);
  element("Board", back, {}, {1000.0f, 1000.0f});
  GameObject& tile = element("Tile", back, {}, {200.0f, 200.0f});
  // Spans x 1000 to 1020 only, so the probes at x = 960 miss it and meet the tile itself.
  element("Sticker", tile, {50.0f, 0.0f, 0.0f}, {20.0f, 20.0f});
  GameObject& label = make("Label", &back);
  // Reaches from x = -40 to 1960 and is the last child of its canvas, so it would win every probe
  // of that canvas if text could be hit.
  label.addBehaviour<Text>("Hello").size = {2000.0f, 2000.0f};
  GameObject& popup = element("Popup", front, {300.0f, 0.0f, 0.0f}, {100.0f, 100.0f});
  settle();

  struct Case {
    Vec2 screen;
    const char* expected;
  };
  // Board spans x 460 to 1460, Tile 860 to 1060 and Popup 1210 to 1310. All are centred on y =
  // 540.
  const Case cases[] = {
      {{960.0f, 540.0f}, "Tile"},       // over Board, Tile wins: it comes later
      {{1010.0f, 540.0f}, "Sticker"},   // the child is drawn over its parent
      {{1060.0f, 640.0f}, "Tile"},      // the tile's corner, edges included
      {{1260.0f, 540.0f}, "Popup"},     // a canvas of a higher order lies on top
      {{1400.0f, 540.0f}, "Board"},
      {{1900.0f, 540.0f}, "none"},      // only the text is there, and text never catches the pointer
  };
  for (const Case& c : cases) EXPECT_EQ(hitName(c.screen), c.expected) << c.screen.x << "," << c.screen.y;

  tile.getBehaviour<Image>()->raycastTarget = false;
  EXPECT_EQ(hitName({960.0f, 540.0f}), "Board");
  front.getBehaviour<Canvas>()->setEnabled(false);
  EXPECT_EQ(hitName({1260.0f, 540.0f}), "Board") << "a switched-off canvas is out of the hit test";
  // Switched on again first, so that the next check depends on the image's own switch alone.
  front.getBehaviour<Canvas>()->setEnabled(true);
  popup.getBehaviour<Image>()->setEnabled(false);
  EXPECT_EQ(hitName({1260.0f, 540.0f}), "Board");
  back.setActive(false);
  EXPECT_EQ(hitName({960.0f, 540.0f}), "none");
}

TEST_F(UiTest, DrawListFollowsCanvasOrderThenHierarchy) {
  // Created before Bottom but with the higher order, so a list in creation order would fail.
  GameObject& top = canvas("Top", 2);
  GameObject& bottom = canvas("Bottom", -1);
  element("TopImage", top, {});
  GameObject& panel = element("Panel", bottom, {});
  panel.addBehaviour<Text>("Caption");
  GameObject& inner = make("Inner", &panel);
  // A nested canvas leaves its parent's place in the sequence and is sorted by its own order: 5
  // puts it after Top's 2, although its parent canvas has -1.
  inner.addBehaviour<Canvas>(5);
  element("InnerImage", inner, {});
  element("PanelChild", panel, {});
  element("Hidden", bottom, {}).setActive(false);
  settle();

  std::vector<engine::UiDrawItem> items;
  engine::collectUiDrawList(world, items);
  std::vector<std::string> drawn;
  for (const auto& item : items) {
    ASSERT_EQ((item.image != nullptr) + (item.text != nullptr) + (item.sprite != nullptr), 1)
        << "exactly one of image, text and sprite";
    // This scene has no sprite renderers, so an item without an image must carry a text.
    const GameObject& object = item.image ? item.image->gameObject() : item.text->gameObject();
    drawn.push_back(object.name() + (item.text ? ":text" : ""));
  }
  // Orders -1, 2, 5 give Bottom, Top, Inner. Within Bottom the panel comes before its own text,
  // and both before the panel's child; the inactive element is missing.
  EXPECT_EQ(drawn, (std::vector<std::string>{"Panel", "Panel:text", "PanelChild", "TopImage", "InnerImage"}));
  EXPECT_EQ(items.front().screenRect, (Rect{910.0f, 490.0f, 100.0f, 100.0f}));
}

TEST_F(UiTest, SpritesUnderACanvasAreDrawnInItsHierarchyOrderInCanvasPixels) {
  GameObject& root = canvas("Canvas", 7);
  root.transform().setLocalScale({0.01f, 0.01f, 1.0f});  // the way the scenes scale their canvases
  GameObject& panel = element("Panel", root, {-400.0f, 0.0f, 0.0f}, {600.0f, 600.0f});
  const engine::SpriteRef car = engine::makeSprite("Car", "cars/car.png", {200.0f, 100.0f}, 25.0f);
  GameObject& carObject = make("Car", &panel);
  carObject.transform().setLocalPosition({100.0f, 50.0f, 0.0f});
  carObject.transform().setLocalScale({0.5f, 0.5f, 1.0f});
  auto& carRenderer = carObject.addBehaviour<engine::SpriteRenderer>(car, -50);  // its order counts for nothing here
  carRenderer.setAlpha(0.5f);
  // Pivot bottom-left, mirrored: the pivot mirrors with the picture, so it grows to the left.
  GameObject& flag = make("Flag", &root);
  flag.transform().setLocalPosition({300.0f, -100.0f, 0.0f});
  // The last argument is the pivot: (0, 0) is the bottom-left corner, so unmirrored the flag would
  // extend right and up from its position.
  const engine::SpriteRef flagPicture = engine::makeSprite("Flag", "flag.png", {80.0f, 40.0f}, 100.0f, {0.0f, 0.0f});
  flag.addBehaviour<engine::SpriteRenderer>(flagPicture).flipX = true;
  GameObject& upsideDown = make("UpsideDown", &root);
  upsideDown.transform().setLocalScale({2.0f, -1.0f, 1.0f});
  upsideDown.addBehaviour<engine::SpriteRenderer>(car);
  // Neither a renderer without a picture nor a switched-off one may produce an item, so the list
  // must go straight from UpsideDown to Cover.
  make("NoPicture", &root).addBehaviour<engine::SpriteRenderer>();
  make("Off", &root).addBehaviour<engine::SpriteRenderer>(car).setEnabled(false);
  element("Cover", root, {});
  settle();

  std::vector<engine::UiDrawItem> items;
  engine::collectUiDrawList(world, items);
  std::vector<std::string> drawn;
  for (const auto& item : items) {
    // Only images and sprites exist here, so an item without an image has a sprite.
    const GameObject& object = item.image ? item.image->gameObject() : item.sprite->gameObject();
    drawn.push_back(object.name());
  }
  ASSERT_EQ(drawn, (std::vector<std::string>{"Panel", "Car", "Flag", "UpsideDown", "Cover"}));
  const engine::UiDrawItem& carItem = items[1];
  EXPECT_EQ(carItem.sprite, &carRenderer);
  EXPECT_EQ(carItem.canvasSortingOrder, 7);
  // Centre (960 - 400 + 100, 540 + 50); 200 x 100 pixels at half scale, whatever its pixels per unit.
  EXPECT_EQ(carItem.screenRect, (Rect{610.0f, 565.0f, 100.0f, 50.0f}));
  EXPECT_FALSE(carItem.flipX);
  // The pivot lies at (960 + 300, 540 - 100) = (1260, 440). Mirrored, the 80 pixels run left from
  // there, to x = 1180, while the height still grows upwards.
  EXPECT_EQ(items[2].screenRect, (Rect{1180.0f, 440.0f, 80.0f, 40.0f}));
  EXPECT_TRUE(items[2].flipX);
  // 200 x 100 at scale (2, -1) covers 400 x 100 around (960, 540). The sign of the scale ends up
  // in flipY, and the rectangle keeps a positive height.
  EXPECT_EQ(items[3].screenRect, (Rect{760.0f, 490.0f, 400.0f, 100.0f}));
  EXPECT_FALSE(items[3].flipX);
  EXPECT_TRUE(items[3].flipY) << "a negative scale mirrors the picture";

  // The point is the centre of the car, which is drawn over the panel; the hit passes through to
  // the image below.
  EXPECT_EQ(hitName({660.0f, 590.0f}), "Panel") << "a sprite on the interface takes no clicks";
  root.getBehaviour<Canvas>()->setEnabled(false);
  // The vector still holds the five items from before, so an empty result also shows that the call
  // replaces its contents instead of appending.
  engine::collectUiDrawList(world, items);
  EXPECT_TRUE(items.empty());
}

TEST_F(UiTest, SwitchingACanvasOffHidesTheCanvasesInsideIt) {
  // Three canvases nested in one another with orders 0, 4 and 8, so that the drawing order matches
  // the nesting while all are on.
  GameObject& outer = canvas("Outer");
  GameObject& panel = element("Panel", outer, {-400.0f, 0.0f, 0.0f});
  GameObject& middle = make("Middle", &panel);
  middle.addBehaviour<Canvas>(4);
  element("Card", middle, {});
  GameObject& inner = make("Inner", &middle);
  inner.addBehaviour<Canvas>(8);
  element("Sticker", inner, {400.0f, 0.0f, 0.0f});
  settle();
  auto drawn = [this] {
    std::vector<engine::UiDrawItem> items;
    engine::collectUiDrawList(world, items);
    std::vector<std::string> names;
    // Every drawable in this scene is an Image, which is why the pointer is used unchecked.
    for (const auto& item : items) names.push_back(item.image->gameObject().name());
    return names;
  };
  ASSERT_EQ(drawn(), (std::vector<std::string>{"Panel", "Card", "Sticker"}));

  outer.getBehaviour<Canvas>()->setEnabled(false);
  EXPECT_TRUE(drawn().empty());
  EXPECT_EQ(hitName({960.0f, 540.0f}), "none");
  EXPECT_EQ(hitName({1360.0f, 540.0f}), "none");

  outer.getBehaviour<Canvas>()->setEnabled(true);
  // Inner's own switch stays on, yet its sticker goes: a canvas counts only while the canvases
  // above it are on too. Panel belongs to Outer and remains.
  middle.getBehaviour<Canvas>()->setEnabled(false);
  EXPECT_EQ(drawn(), (std::vector<std::string>{"Panel"})) << "a canvas two levels down is hidden too";
  EXPECT_EQ(hitName({1360.0f, 540.0f}), "none");
}

// The hit test walks each canvas from its topmost element down: a later sibling lies over
// everything below an earlier one, however deep.
TEST_F(UiTest, HitTestFindsTheLastElementInDrawingOrderAtAnyDepth) {
  GameObject& root = canvas("Canvas");
  // Centred on (760, 540), so it spans x 460 to 1060. The card inside spans 560 to 960, and its
  // corner spans x 860 to 960 and y 640 to 740.
  GameObject& board = element("Board", root, {-200.0f, 0.0f, 0.0f}, {600.0f, 600.0f});
  GameObject& card = element("Card", board, {0.0f, 0.0f, 0.0f}, {400.0f, 400.0f});
  element("Corner", card, {150.0f, 150.0f, 0.0f}, {100.0f, 100.0f});
  // Spans x 860 to 1460, overlapping board, card and corner. It sits one level down while the
  // corner sits three down, so depth alone must not decide.
  element("Cover", root, {200.0f, 0.0f, 0.0f}, {600.0f, 600.0f});
  settle();
  struct Case {
    Vec2 screen;
    const char* expected;
  };
  const Case cases[] = {
      {{500.0f, 540.0f}, "Board"},   // only the board reaches out this far
      {{740.0f, 540.0f}, "Card"},    // the card lies on the board
      {{910.0f, 690.0f}, "Cover"},   // the cover, added after the board, lies on the card's corner
      {{860.0f, 740.0f}, "Cover"},
      {{1400.0f, 540.0f}, "Cover"},
      {{1500.0f, 540.0f}, "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(hitName(c.screen), c.expected) << c.screen.x << "," << c.screen.y;
  board.transform().setLocalPosition({-300.0f, 0.0f, 0.0f});  // rectangles follow their transforms at once
  EXPECT_EQ(hitName({640.0f, 540.0f}), "Card");
}

// The world keeps its canvases as it keeps its colliders: the hit test and the draw list see a
// canvas from when its object joins (or, on an object already in the scene, at once) until it goes.
TEST_F(UiTest, CanvasesCountFromWhenTheyJoinUntilTheyGo) {
  GameObject& back = canvas("Back", 0);
  // Fills the whole area around (960, 540), so it is what the pointer finds whenever nothing above
  // it counts.
  element("BackImage", back, {}, {1920.0f, 1080.0f});
  settle();
  ASSERT_EQ(hitName({960.0f, 540.0f}), "BackImage");

  GameObject& front = make("Front");
  front.addBehaviour<Canvas>(2);
  element("FrontImage", front, {}, {200.0f, 200.0f});
  EXPECT_EQ(hitName({960.0f, 540.0f}), "BackImage") << "a canvas created during play joins at the end of the frame";
  // This frame lets Front join; only now can its higher order of 2 beat Back's 0.
  step();
  EXPECT_EQ(hitName({960.0f, 540.0f}), "FrontImage");

  GameObject& late = make("Late");
  // Settled without a canvas on purpose, so that the canvas added below lands on an object already
  // in the scene.
  element("LateImage", late, {}, {200.0f, 200.0f});
  settle();
  EXPECT_EQ(hitName({960.0f, 540.0f}), "FrontImage") << "an image under no canvas takes no clicks";
  late.addBehaviour<Canvas>(3);
  EXPECT_EQ(hitName({960.0f, 540.0f}), "LateImage") << "a canvas attached to an object in the scene counts at once";
  EXPECT_EQ(world.canvases().size(), 3u);

  // Back has order 0 and Front 2, so LateImage can stay on top only if Late keeps its own order of
  // 3.
  late.setParent(&back);  // a canvas inside a canvas is a canvas of its own, of its own order
  EXPECT_EQ(hitName({960.0f, 540.0f}), "LateImage");
  back.getBehaviour<Canvas>()->setEnabled(false);
  EXPECT_EQ(hitName({960.0f, 540.0f}), "FrontImage") << "and it is hidden with the canvas it lies in";
  back.getBehaviour<Canvas>()->setEnabled(true);

  world.destroy(late);
  // The step lets the destruction take effect before the next query.
  step();
  EXPECT_EQ(hitName({960.0f, 540.0f}), "FrontImage");
  front.setActive(false);
  EXPECT_EQ(hitName({960.0f, 540.0f}), "BackImage");
  // Made active again so that the following check tests destruction, not the deactivation just
  // seen.
  front.setActive(true);
  world.destroy(front);
  step();
  EXPECT_EQ(hitName({960.0f, 540.0f}), "BackImage");
  EXPECT_EQ(world.canvases().size(), 1u);

  // A second canvas on one object changes nothing: the object's first canvas is its canvas.
  back.addBehaviour<Canvas>(9);
  std::vector<engine::UiDrawItem> items;
  engine::collectUiDrawList(world, items);
  ASSERT_EQ(items.size(), 1u);
  // One item with order 0: the second canvas neither draws the image twice nor lifts it to 9.
  EXPECT_EQ(items.front().canvasSortingOrder, 0);
}

TEST_F(UiTest, ButtonClickRunsListenersThatCarryTheirArguments) {
  GameObject& root = canvas("Canvas");
  Button& button = element("Level", root, {}).addBehaviour<Button>();
  settle();
  std::vector<int> levels;
  auto levelSelect = [&levels](int level) { levels.push_back(level); };
  // A click passes no argument, so each listener binds its own level. The recorded {3, 4} also
  // fixes that listeners run in the order they were added.
  button.onClick.addListener([&] { levelSelect(3); });
  button.onClick.addListener([&] { levelSelect(4); });

  button.click();
  EXPECT_EQ(levels, (std::vector<int>{3, 4}));

  button.interactable = false;
  button.click();
  // Restored before the next click, so that only the disabled state can stop it.
  button.interactable = true;
  button.setEnabled(false);
  button.click();
  EXPECT_EQ(levels.size(), 2u) << "a button that is not interactable or switched off ignores clicks";

  button.setEnabled(true);
  button.onClick.clear();
  button.onClick.addListener([] { throw std::runtime_error("broken listener"); });
  // The exception is caught inside click() and ends up in the log, so a failing listener does not
  // reach the caller.
  EXPECT_NO_THROW(button.click());
  EXPECT_TRUE(support::logged("button click failed: broken listener"));
}

TEST_F(UiTest, ScrollBarClampsAndReportsChanges) {
  GameObject& root = canvas("Canvas");
  GameObject& track = element("Track", root, {}, {20.0f, 400.0f});  // y from 340 to 740
  ScrollBar& bar = track.addBehaviour<ScrollBar>(1.0f);
  settle();
  std::vector<float> reported;
  bar.onValueChanged.addListener([&](float value) { reported.push_back(value); });

  struct Case {
    float given;
    float expected;
  };
  // Each case starts from the value the previous one left. -1 clamps to the 0 already set and
  // raises nothing, and the NaN leaves the 1 in place and is logged.
  const Case cases[] = {{0.25f, 0.25f}, {-3.0f, 0.0f}, {-1.0f, 0.0f}, {7.0f, 1.0f}, {std::nanf(""), 1.0f}, {0.03f, 0.03f}};
  for (const Case& c : cases) {
    bar.setValue(c.given);
    EXPECT_FLOAT_EQ(bar.value(), c.expected) << c.given;
  }
  EXPECT_EQ(reported, (std::vector<float>{0.25f, 0.0f, 1.0f, 0.03f})) << "raised only when the value changed";
  EXPECT_TRUE(support::logged("not a number"));

  // Along the track's height: (440 - 340) / 400 = 0.25.
  bar.dragTo({960.0f, 440.0f});
  EXPECT_FLOAT_EQ(bar.value(), 0.25f);
  bar.dragTo({960.0f, 2000.0f});
  EXPECT_FLOAT_EQ(bar.value(), 1.0f);
  bar.direction = ScrollBar::Direction::LeftToRight;  // x from 950 to 970
  // (955 - 950) / 20 = 0.25. The pointer's y of 0 lies far off the track and plays no part in this
  // direction.
  bar.dragTo({955.0f, 0.0f});
  EXPECT_FLOAT_EQ(bar.value(), 0.25f);
}

TEST(UiColour, ColoursCompareComponentByComponent) {
  const Color wornMark{0.0f, 0.0f, 0.0f, 0.5f};
  const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
  EXPECT_EQ(wornMark, (Color{0.0f, 0.0f, 0.0f, 0.5f}));
  EXPECT_NE(wornMark, Color::black()) << "alpha counts";
  EXPECT_NE(grey, (Color{0.5f, 0.5f, 0.51f, 1.0f}));
  EXPECT_EQ(Color{}, Color::white());
  // Built on its own, without a scene or game object; the colour defaults need neither.
  Image image;
  EXPECT_EQ(image.color, Color::white()) << "an image starts opaque white";
  image.setAlpha(0.5f);
  EXPECT_EQ(image.color, (Color{1.0f, 1.0f, 1.0f, 0.5f})) << "alpha alone changes";
  EXPECT_NE(image.color, Color::white());
  EXPECT_EQ(Text().color, Color::black());
}

}  // namespace
