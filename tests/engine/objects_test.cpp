#include <vector>

#include "tests/support/scene_fixture.hpp"

namespace {

using engine::Behaviour;
using engine::GameObject;
using engine::Quat;
using engine::Vec3;

class ObjectsTest : public support::SceneFixture {};

void expectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(ObjectsTest, WorldPositionFollowsParentPositionTurnAndScale) {
  GameObject& parent = make("Parent");
  parent.transform().setLocalPosition({10, 0, 0});
  parent.transform().setLocalRotation(Quat::aroundZ(90));
  parent.transform().setLocalScale({2, 2, 1});
  GameObject& child = make("Child", &parent);
  child.transform().setLocalPosition({1, 0, 0});

  expectNear(child.transform().position(), {10, 2, 0});
  child.transform().setPosition({10, 4, 0});
  expectNear(child.transform().localPosition(), {2, 0, 0});
  EXPECT_NEAR(child.transform().zAngle(), 90.0f, 1e-3f);
}

TEST_F(ObjectsTest, ReparentingKeepsWorldPositionUnlessAskedNotTo) {
  GameObject& a = make("A");
  a.transform().setLocalPosition({5, 5, 0});
  GameObject& b = make("B");
  b.transform().setLocalPosition({1, 2, 0});
  b.setParent(&a);
  expectNear(b.transform().position(), {1, 2, 0});
  expectNear(b.transform().localPosition(), {-4, -3, 0});
  GameObject& c = make("C");
  c.transform().setLocalPosition({1, 2, 0});
  c.setParent(&a, false);
  expectNear(c.transform().position(), {6, 7, 0});
  ASSERT_EQ(a.children().size(), 2u);
  EXPECT_EQ(a.children()[0], &b);
}

TEST_F(ObjectsTest, MoveRotateAndTurnTowardAPoint) {
  GameObject& o = make("O");
  o.transform().translate({1, 2, 3});
  expectNear(o.transform().position(), {1, 2, 3});
  o.transform().rotateZ(-60);
  o.transform().rotateZ(-60);
  EXPECT_NEAR(o.transform().zAngle(), 240.0f, 1e-3f);

  GameObject& facer = make("Facer");
  facer.transform().lookAt({0, 0, -10});  // a camera behind the 2D plane
  expectNear(facer.transform().rotation().rotate({0, 0, 1}), {0, 0, -1});
  expectNear(facer.transform().rotation().rotate({0, 1, 0}), {0, 1, 0});
}

TEST_F(ObjectsTest, HandleReadsEmptyOnceItsTargetIsDestroyed) {
  GameObject& o = make("O");
  engine::Behaviour& b = o.addBehaviour<Behaviour>();
  const engine::Handle<GameObject> objectHandle = o.handle();
  const engine::Handle<Behaviour> behaviourHandle = b.handle();
  settle();
  EXPECT_EQ(objectHandle.get(), &o);
  EXPECT_EQ(behaviourHandle.get(), &b);
  world.destroy(o);
  step();
  EXPECT_EQ(objectHandle.get(), nullptr);
  EXPECT_EQ(behaviourHandle.get(), nullptr);
  EXPECT_EQ(objectHandle.require("the gone object"), nullptr);
  EXPECT_TRUE(support::logged("the gone object"));
  // A new object reusing the slot is not reached through the old handle.
  GameObject& reuse = make("Reuse");
  settle();
  EXPECT_NE(objectHandle.get(), &reuse);
  EXPECT_FALSE(engine::Handle<GameObject>{});
}

class Marker final : public Behaviour {};

TEST_F(ObjectsTest, LookupsFindOnlyActiveObjects) {
  GameObject& hidden = make("Same");
  hidden.setTag("BGM");
  hidden.addBehaviour<Marker>();
  hidden.setActive(false);
  GameObject& shown = make("Same");
  shown.setTag("BGM");
  Marker& shownMarker = shown.addBehaviour<Marker>();
  settle();
  EXPECT_EQ(world.find("Same"), &shown);
  EXPECT_EQ(world.findWithTag("BGM"), &shown);
  EXPECT_EQ(world.findBehaviour<Marker>(), &shownMarker);
  std::vector<Marker*> markers;
  world.findBehaviours(markers);
  EXPECT_EQ(markers.size(), 1u);
  world.findBehaviours(markers, true);
  EXPECT_EQ(markers.size(), 2u);
  shown.setActive(false);
  EXPECT_EQ(world.find("Same"), nullptr);
  EXPECT_EQ(world.findBehaviour<Marker>(), nullptr);
}

// A family of behaviours as the game's twin classes are made: thin final types over one base.
class PartBase : public Behaviour {};
class LeftPart final : public PartBase {};
class RightPart final : public PartBase {};

TEST_F(ObjectsTest, BehaviourLookupsTellFinalTypesFromTheirSiblingsAndFindThemThroughTheirBase) {
  GameObject& object = make("Parts");
  object.addBehaviour<Marker>();
  RightPart& right = object.addBehaviour<RightPart>();
  settle();
  EXPECT_EQ(object.getBehaviour<LeftPart>(), nullptr);
  EXPECT_EQ(object.getBehaviour<RightPart>(), &right);
  EXPECT_EQ(object.getBehaviour<PartBase>(), &right);
  EXPECT_EQ(object.getBehaviour<const RightPart>(), &right);
  LeftPart& left = make("Child", &object).addBehaviour<LeftPart>();
  settle();
  EXPECT_EQ(object.getBehaviourInChildren<LeftPart>(), &left);
  std::vector<PartBase*> parts;
  world.findBehaviours(parts);
  EXPECT_EQ(parts, (std::vector<PartBase*>{&right, &left}));
}

// The world keeps the behaviours of each final class in object order, so a lookup of one reads
// that class alone: what it finds follows the objects as they join, get more behaviours, move in
// the hierarchy, switch off and go.
TEST_F(ObjectsTest, LookupsOfAFinalClassFollowTheSceneAsItChanges) {
  GameObject& first = make("First");
  GameObject& second = make("Second");
  RightPart& secondPart = second.addBehaviour<RightPart>();
  settle();
  std::vector<RightPart*> found;
  auto foundNow = [&](bool includeInactive = false) {
    world.findBehaviours(found, includeInactive);
    return found;
  };
  ASSERT_EQ(foundNow(), (std::vector<RightPart*>{&secondPart}));

  RightPart& firstPart = first.addBehaviour<RightPart>();  // on an object in the scene: found at once
  RightPart& firstAgain = first.addBehaviour<RightPart>();
  EXPECT_EQ(foundNow(), (std::vector<RightPart*>{&firstPart, &firstAgain, &secondPart})) << "objects in creation order";
  EXPECT_EQ(world.findBehaviour<RightPart>(), &firstPart);

  GameObject& later = make("Later", &first);
  RightPart& laterPart = later.addBehaviour<RightPart>();
  EXPECT_EQ(foundNow().size(), 3u) << "a new object joins at the end of the frame";
  step();
  second.setParent(&later);  // the hierarchy plays no part in the order
  EXPECT_EQ(foundNow(), (std::vector<RightPart*>{&firstPart, &firstAgain, &secondPart, &laterPart}));

  first.setActive(false);  // and so everything below it
  EXPECT_TRUE(foundNow().empty());
  EXPECT_EQ(world.findBehaviour<RightPart>(), nullptr);
  EXPECT_EQ(foundNow(true).size(), 4u);
  first.setActive(true);
  world.destroy(later);  // and second below it
  EXPECT_EQ(foundNow(true), (std::vector<RightPart*>{&firstPart, &firstAgain})) << "marked for destruction: not found";
  EXPECT_EQ(world.findBehaviour<RightPart>(), &firstPart);
  step();
  EXPECT_EQ(foundNow(true), (std::vector<RightPart*>{&firstPart, &firstAgain}));
  std::vector<LeftPart*> none;
  world.findBehaviours(none, true);
  EXPECT_TRUE(none.empty());
}

TEST_F(ObjectsTest, TemplateCopyIsNamedAsACloneUnderItsParent) {
  world.registerTemplate("ConfirmScreen", [](GameObject& root) {
    root.world().createObject("Yes", &root);
    root.addBehaviour<Marker>();
  });
  GameObject& canvas = make("Canvas");
  GameObject* copy = world.instantiate("ConfirmScreen", &canvas);
  ASSERT_NE(copy, nullptr);
  settle();
  EXPECT_EQ(copy->name(), "ConfirmScreen(Clone)");
  EXPECT_EQ(copy->parent(), &canvas);
  EXPECT_NE(copy->findChild("Yes"), nullptr);
  EXPECT_NE(copy->getBehaviour<Marker>(), nullptr);
  EXPECT_EQ(world.instantiate("NoSuchTemplate"), nullptr);
  EXPECT_TRUE(support::logged("NoSuchTemplate"));
}

}  // namespace
