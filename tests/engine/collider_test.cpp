/*
 * Places colliders in a scene and asks which points they cover and which collider a point query
 * returns. The shape test questions one collider directly and works without settle(). The others
 * go through Physics2D::overlapPoint, which finds a new object's collider only after settle(), and
 * they change one property at a time so that each answer has a single cause.
 */
#include "engine/collider.hpp"

#include "engine/sprite.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using engine::BoxShape;
using engine::CircleShape;
using engine::Collider2D;
using engine::GameObject;
using engine::Physics2D;
using engine::Quat;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;

class ColliderTest : public support::SceneFixture {
protected:
  // A unit box at `position`, with a renderer of `sortingOrder` unless that is empty.
  Collider2D& target(const char* name, Vec3 position, std::optional<int> sortingOrder = std::nullopt) {
    GameObject& object = make(name);
    object.transform().setPosition(position);
    if (sortingOrder) object.addBehaviour<SpriteRenderer>(nullptr, *sortingOrder);
    return object.addBehaviour<Collider2D>(BoxShape{});
  }
};

TEST_F(ColliderTest, ShapesFollowPositionScaleAndTurn) {
  GameObject& object = make("Shape");
  object.transform().setPosition({2.0f, 1.0f, 5.0f});
  object.transform().setLocalScale({2.0f, 0.5f, 1.0f});
  // The shape holds a size and an offset, both scaled by the object: size (1 * 2, 2 * 0.5) and
  // offset 0.5 * 2 = 1.
  Collider2D& box = object.addBehaviour<Collider2D>(BoxShape{{1.0f, 2.0f}, {0.5f, 0.0f}});
  // Scaled: 2 wide, 1 high, centred 1 to the right of the object, at (3, 1).
  struct Case {
    Vec2 point;
    bool inside;
  };
  // The box spans x 2 to 4 and y 0.5 to 1.5, so the third point is exactly its corner.
  const Case boxCases[] = {
      {{3.0f, 1.0f}, true}, {{2.0f, 1.0f}, true},  {{4.0f, 1.5f}, true},  // edges count
      {{1.99f, 1.0f}, false}, {{3.0f, 1.51f}, false}, {{2.0f, 0.0f}, false},
  };
  for (const Case& c : boxCases) EXPECT_EQ(box.overlapPoint(c.point), c.inside) << c.point.x << "," << c.point.y;

  // The turn carries the offset along: (1, 0) becomes (0, 1). The box now spans x 1.5 to 2.5 and y
  // 1 to 3, which leaves out its old centre.
  object.transform().setLocalRotation(Quat::aroundZ(90.0f));  // now 1 wide, 2 high, centred at (2, 2)
  EXPECT_TRUE(box.overlapPoint({2.0f, 2.9f}));
  EXPECT_TRUE(box.overlapPoint({2.4f, 2.0f}));
  EXPECT_FALSE(box.overlapPoint({3.0f, 1.0f}));

  box.shape = CircleShape{0.5f, {0.0f, 0.0f}};  // radius grows with the larger scale: 1
  EXPECT_TRUE(box.overlapPoint({2.0f, 2.0f}));
  EXPECT_TRUE(box.overlapPoint({2.0f, 0.0f}));
  // This point is 0.8 away on both axes, about 1.13 from the centre at (2, 1): inside the circle's
  // bounding square but outside its radius of 1.
  EXPECT_FALSE(box.overlapPoint({2.8f, 1.8f}));
}

TEST_F(ColliderTest, TopmostIsHighestSortingOrderThenNearestThenLatest) {
  // A larger z is farther away, so this one can win only through its order.
  Collider2D& far = target("Far", {0.0f, 0.0f, 3.0f}, 5);
  Collider2D& near = target("Near", {0.0f, 0.0f, -1.0f}, 2);
  settle();
  EXPECT_EQ(Physics2D::overlapPoint(world, {0.2f, 0.2f}), &far) << "sorting order beats depth";

  far.gameObject().getBehaviour<SpriteRenderer>()->sortingOrder = 2;
  EXPECT_EQ(Physics2D::overlapPoint(world, {0.2f, 0.2f}), &near) << "on equal orders the nearer one";

  Collider2D& sameAsNear = target("Later", {0.0f, 0.0f, -1.0f}, 2);
  settle();
  EXPECT_EQ(Physics2D::overlapPoint(world, {0.2f, 0.2f}), &sameAsNear) << "on a full tie the later one";

  // It is the nearest of them all, yet order 0 loses to order 2. It wins below once the others
  // drop to -1.
  Collider2D& bare = target("NoRenderer", {0.0f, 0.0f, -5.0f});
  settle();
  EXPECT_EQ(Physics2D::overlapPoint(world, {0.2f, 0.2f}), &sameAsNear) << "no renderer counts as order 0";
  near.gameObject().getBehaviour<SpriteRenderer>()->sortingOrder = -1;
  sameAsNear.gameObject().getBehaviour<SpriteRenderer>()->sortingOrder = -1;
  far.gameObject().getBehaviour<SpriteRenderer>()->sortingOrder = -1;
  EXPECT_EQ(Physics2D::overlapPoint(world, {0.2f, 0.2f}), &bare);
  EXPECT_EQ(Physics2D::overlapPoint(world, {3.0f, 3.0f}), nullptr);
}

TEST_F(ColliderTest, ACollidersPlaceOnATieIsItsObjectsWheneverItWasAttached) {
  GameObject& first = make("First");
  first.addBehaviour<SpriteRenderer>(nullptr, 0);
  Collider2D& second = target("Second", {}, 0);
  settle();
  step();
  // Both objects share position and order, so only their place in the scene decides. Attaching
  // this collider last must not move its object ahead of the one made after it.
  Collider2D& attachedLater = first.addBehaviour<Collider2D>(BoxShape{});
  settle();
  EXPECT_EQ(Physics2D::overlapPoint(world, {}), &second) << "the later object still wins the tie";

  Collider2D& secondAgain = second.gameObject().addBehaviour<Collider2D>(BoxShape{});
  settle();
  EXPECT_EQ(Physics2D::overlapPoint(world, {}), &secondAgain) << "on one object the latest attached";

  world.destroy(second.gameObject());
  step();
  EXPECT_EQ(Physics2D::overlapPoint(world, {}), &attachedLater) << "once the later object is gone";
}

TEST_F(ColliderTest, OnlyEnabledCollidersOfLiveActiveObjectsAreFound) {
  Collider2D& below = target("Below", {}, 0);
  Collider2D& above = target("Above", {}, 1);
  settle();
  above.setEnabled(false);
  EXPECT_EQ(Physics2D::overlapPoint(world, {}), &below) << "a switched-off collider";

  above.setEnabled(true);
  above.gameObject().setActive(false);
  EXPECT_EQ(Physics2D::overlapPoint(world, {}), &below) << "an inactive object";

  above.gameObject().setActive(true);
  // No step() follows: a collider stops being found as soon as its object is marked for
  // destruction, before the frame that removes it.
  world.destroy(above.gameObject());
  EXPECT_EQ(Physics2D::overlapPoint(world, {}), &below) << "an object being destroyed";

  // Order 9 would beat the others if the query saw the object before settle().
  target("NotYetJoined", {}, 9);
  EXPECT_EQ(Physics2D::overlapPoint(world, {}), &below) << "an object that has not joined the scene";
}

}  // namespace
