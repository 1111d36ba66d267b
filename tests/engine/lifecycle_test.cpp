#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/scene_fixture.hpp"

namespace {

using engine::Behaviour;
using engine::GameObject;

// Writes "<label>.<hook>" into a shared journal for every hook it receives.
class Recorder final : public Behaviour {
public:
  Recorder(std::vector<std::string>& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

private:
  void note(const char* hook) { journal_.push_back(label_ + "." + hook); }
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onStart() override { note("start"); }
  void onUpdate() override { note("update"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void onPress() override { note("press"); }

  std::vector<std::string>& journal_;
  std::string label_;
};

using Journal = std::vector<std::string>;

class LifecycleTest : public support::SceneFixture {
protected:
  Journal journal;
  Recorder& recorder(GameObject& object, std::string label) { return object.addBehaviour<Recorder>(journal, label); }
};

TEST_F(LifecycleTest, HooksRunInOrderFromCreationToDestruction) {
  GameObject& object = make("A");
  recorder(object, "a");
  settle();
  EXPECT_EQ(journal, (Journal{"a.create", "a.enable"}));
  step(2);
  EXPECT_EQ(journal, (Journal{"a.create", "a.enable", "a.start", "a.update", "a.update"}));
  journal.clear();
  world.destroy(object);
  EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
  step();
  EXPECT_EQ(journal, (Journal{"a.update", "a.disable", "a.destroy"}));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnlyWhenFirstActive) {
  GameObject& parent = make("Parent");
  GameObject& child = make("Child", &parent);
  recorder(child, "c");
  parent.setActive(false);
  settle();
  step();
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());

  parent.setActive(true);
  EXPECT_EQ(journal, (Journal{"c.create", "c.enable"})) << "activation hooks run at once";
  journal.clear();
  parent.setActive(false);
  parent.setActive(true);
  EXPECT_EQ(journal, (Journal{"c.disable", "c.enable"})) << "created runs once, enabled on every activation";
}

TEST_F(LifecycleTest, SwitchedOffBehaviourGetsNoUpdateButStillExists) {
  GameObject& object = make("A");
  Recorder& a = recorder(object, "a");
  settle();
  step();
  journal.clear();
  a.setEnabled(false);
  step(3);
  EXPECT_EQ(journal, (Journal{"a.disable"}));
  journal.clear();
  a.setEnabled(true);
  step();
  EXPECT_EQ(journal, (Journal{"a.enable", "a.update"}));
}

// Whether an object is active in the hierarchy is kept as flags and parents change; every way
// of changing them must reach the objects below and their behaviours' updates.
TEST_F(LifecycleTest, ActiveInTheHierarchyFollowsEveryFlagAndParentChange) {
  GameObject& root = make("Root");
  GameObject& group = make("Group", &root);
  GameObject& leaf = make("Leaf", &group);
  GameObject& off = make("Off");
  off.setActive(false);
  Recorder& leafRecorder = recorder(leaf, "leaf");
  settle();
  auto updatesInAFrame = [&] {
    journal.clear();
    step();
    return std::count(journal.begin(), journal.end(), "leaf.update");
  };
  ASSERT_EQ(updatesInAFrame(), 1);

  struct Change {
    const char* what;
    std::function<void()> apply;
    bool active;
  };
  const Change changes[] = {
      {"moved under an inactive root", [&] { leaf.setParent(&off); }, false},
      {"moved back", [&] { leaf.setParent(&group); }, true},
      {"grandparent switched off", [&] { root.setActive(false); }, false},
      {"grandparent switched on", [&] { root.setActive(true); }, true},
      {"parent switched off", [&] { group.setActive(false); }, false},
      {"made a root of its own", [&] { leaf.setParent(nullptr); }, true},
      {"put under the inactive parent again", [&] { leaf.setParent(&group, false); }, false},
      {"that parent moved under an active root, still off itself", [&] { group.setParent(&off); off.setActive(true); }, false},
      {"the parent switched on", [&] { group.setActive(true); }, true},
      {"the new root switched off", [&] { off.setActive(false); }, false},
  };
  for (const Change& change : changes) {
    change.apply();
    EXPECT_EQ(leaf.activeInHierarchy(), change.active) << change.what;
    EXPECT_EQ(leafRecorder.isActiveAndEnabled(), change.active) << change.what;
    EXPECT_EQ(updatesInAFrame(), change.active ? 1 : 0) << change.what;
  }

  // Made under an inactive parent, a new object and its behaviour wait for it.
  GameObject& late = make("Late", &group);
  Recorder& lateRecorder = recorder(late, "late");
  settle();
  EXPECT_FALSE(late.activeInHierarchy());
  EXPECT_FALSE(lateRecorder.isActiveAndEnabled());
  off.setActive(true);
  EXPECT_TRUE(lateRecorder.isActiveAndEnabled());
}

TEST_F(LifecycleTest, BehaviourCreatedSwitchedOffIsCreatedButNotEnabledOrStarted) {
  GameObject& object = make("A");
  recorder(object, "a").setEnabled(false);
  settle();
  step(2);
  EXPECT_EQ(journal, (Journal{"a.create"}));
}

TEST_F(LifecycleTest, BehaviourThatWaitedInactiveStartsBeforeItsFirstUpdate) {
  GameObject& parent = make("Parent");
  recorder(make("Waiting", &parent), "w");
  Recorder& off = recorder(make("Off"), "o");
  off.setEnabled(false);
  parent.setActive(false);
  settle();
  step(3);
  journal.clear();
  parent.setActive(true);
  off.setEnabled(true);
  step(2);
  EXPECT_EQ(journal, (Journal{"w.create", "w.enable", "o.enable", "w.start", "o.start", "w.update", "o.update",
                              "w.update", "o.update"}));
}

// The start pass leaves alone what cannot start until something changes: a behaviour that waits
// starts however its object comes to be active, also through a start hook of the same frame.
TEST_F(LifecycleTest, WaitingBehaviourStartsOnceMovedUnderAnActiveParentSwitchedOnOrWokenByAStartHook) {
  GameObject& closed = make("ClosedPanel");
  GameObject& open = make("OpenPanel");
  GameObject& gift = make("Gift", &closed);
  recorder(gift, "g");
  GameObject& hidden = make("Hidden");
  recorder(hidden, "h");
  hidden.setActive(false);
  // Started after the hidden one (in the same start pass), it shows it: the hidden one starts
  // in the next frame, as one whose turn in the pass has gone by.
  struct Opener final : Behaviour {
    GameObject* target = nullptr;
    void onStart() override { target->setActive(true); }
  };
  GameObject& opener = make("Opener");
  Recorder& later = recorder(make("Later"), "l");
  later.setEnabled(false);
  closed.setActive(false);
  settle();
  step(3);
  EXPECT_EQ(journal, (Journal{"l.create"}));

  journal.clear();
  opener.addBehaviour<Opener>().target = &hidden;
  step();  // the opener joins, starts and shows the hidden one
  EXPECT_EQ(journal, (Journal{"h.create", "h.enable"}));
  step();
  EXPECT_EQ(journal, (Journal{"h.create", "h.enable", "h.start", "h.update"}));

  journal.clear();
  gift.setParent(&open);
  step();
  EXPECT_EQ(journal, (Journal{"g.start", "g.update", "h.update"}));

  journal.clear();
  later.setEnabled(true);
  step();
  EXPECT_EQ(journal, (Journal{"l.enable", "l.start", "g.update", "h.update", "l.update"}));
}

TEST_F(LifecycleTest, BehaviourDestroyedBeforeItEverStartedLeavesNoTrace) {
  GameObject& parent = make("Parent");
  recorder(make("Never", &parent), "n");
  parent.setActive(false);
  settle();
  step();
  world.destroy(parent);
  step();
  recorder(make("Later"), "l");
  step(2);
  EXPECT_EQ(journal, (Journal{"l.create", "l.enable", "l.start", "l.update", "l.update"}));
}

// A behaviour with hooks but no update of its own, like the engine's components.
class NoUpdate final : public Behaviour {};

TEST_F(LifecycleTest, OnlyBehavioursWithAnUpdateOfTheirOwnStayInTheUpdatePass) {
  GameObject& object = make("A");
  const NoUpdate& quiet = object.addBehaviour<NoUpdate>();
  Recorder& busy = recorder(object, "b");
  settle();
  EXPECT_TRUE(quiet.updatesEachFrame()) << "not known before its first frame";
  step(3);
  EXPECT_FALSE(quiet.updatesEachFrame());
  EXPECT_TRUE(busy.updatesEachFrame());
  EXPECT_EQ(journal, (Journal{"b.create", "b.enable", "b.start", "b.update", "b.update", "b.update"}));
}

TEST_F(LifecycleTest, UpdatesRunInCreationOrder) {
  for (const char* name : {"first", "second", "third"}) recorder(make(name), name);
  settle();
  step();
  journal.clear();
  step();
  EXPECT_EQ(journal, (Journal{"first.update", "second.update", "third.update"}));
}

// Creates another object from its update, and destroys itself in the same frame.
class Spawner final : public Behaviour {
public:
  Spawner(Journal& journal, bool& foundDuringFrame) : journal_(journal), foundDuringFrame_(foundDuringFrame) {}
  void onUpdate() override {
    GameObject& spawned = world().createObject("Spawned");
    spawned.addBehaviour<Recorder>(journal_, "s");
    foundDuringFrame_ = world().find("Spawned") != nullptr;
    world().destroy(gameObject());
  }

private:
  Journal& journal_;
  bool& foundDuringFrame_;
};

TEST_F(LifecycleTest, ObjectsCreatedOrDestroyedDuringAFrameTakeEffectAtItsEnd) {
  bool foundDuringFrame = true;
  const auto spawner = make("Spawner").addBehaviour<Spawner>(journal, foundDuringFrame).handle();
  settle();
  step();  // start + update: spawns, then destroys itself
  EXPECT_FALSE(foundDuringFrame) << "a new object is not found before the frame ends";
  EXPECT_EQ(journal, (Journal{"s.create", "s.enable"})) << "the new object joins at the end of the frame";
  EXPECT_FALSE(spawner) << "the spawner is gone after the frame";
  EXPECT_NE(world.find("Spawned"), nullptr);
  EXPECT_EQ(world.find("Spawner"), nullptr);
  step();
  EXPECT_EQ(journal.back(), "s.update");
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildren) {
  GameObject& parent = make("Parent");
  GameObject& child = make("Child", &parent);
  recorder(child, "c");
  const auto childHandle = child.handle();
  settle();
  world.destroy(parent);
  step();
  EXPECT_FALSE(childHandle);
  EXPECT_EQ(journal.back(), "c.destroy");
}

class Thrower final : public Behaviour {
  void onUpdate() override { throw std::runtime_error("broken behaviour"); }
};

TEST_F(LifecycleTest, AnErrorInOneBehaviourDoesNotStopTheFrame) {
  make("Broken").addBehaviour<Thrower>();
  recorder(make("After"), "after");
  settle();
  step(2);
  EXPECT_EQ(journal.back(), "after.update");
  EXPECT_TRUE(support::logged("broken behaviour"));
}

}  // namespace

namespace {

TEST_F(LifecycleTest, ObjectCreatedUnderADyingParentGoesWithIt) {
  GameObject& parent = make("Parent");
  settle();
  world.destroy(parent);
  GameObject& late = make("Late", &parent);
  recorder(late, "late");
  const auto lateHandle = late.handle();
  step();
  EXPECT_FALSE(lateHandle);
  EXPECT_EQ(world.find("Late"), nullptr);
}

}  // namespace

namespace {

// Destroys another object, and attaches a behaviour to itself, from its own destroy hook.
class Takedown final : public Behaviour {
public:
  Takedown(Journal& journal, GameObject& other) : journal_(journal), other_(other.handle()) {}

private:
  void onDestroy() override {
    if (GameObject* other = other_.get()) world().destroy(*other);
    gameObject().addBehaviour<Recorder>(journal_, "late");
  }
  Journal& journal_;
  engine::Handle<GameObject> other_;
};

TEST_F(LifecycleTest, DestroyHookThatDestroysAnEarlierObjectRunsItsHooksBeforeAnythingIsFreed) {
  GameObject& dimmer = make("Dimmer");
  recorder(dimmer, "dimmer");
  GameObject& popup = make("Popup");
  popup.addBehaviour<Takedown>(journal, dimmer);
  settle();
  step();
  journal.clear();
  world.destroy(popup);
  step();
  EXPECT_EQ(journal, (Journal{"dimmer.update", "dimmer.disable", "dimmer.destroy"}));
  EXPECT_EQ(world.find("Dimmer"), nullptr);
  step(2);  // nothing of either object runs again (the sanitizers watch the freed memory)
  EXPECT_EQ(journal.size(), 3u);
}

TEST_F(LifecycleTest, ABrokenClockNeverMakesTimeNaN) {
  step();
  world.step(std::numeric_limits<float>::infinity());
  world.step(std::numeric_limits<float>::quiet_NaN());
  world.setTimeScale(std::numeric_limits<float>::infinity());
  step();
  EXPECT_TRUE(std::isfinite(world.time().time));
  EXPECT_TRUE(std::isfinite(world.time().unscaledTime));
  EXPECT_EQ(world.time().timeScale, 1.0f);
}

}  // namespace
