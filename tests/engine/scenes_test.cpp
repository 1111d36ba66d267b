/*
 * Checks when a scene switch takes effect and what survives it. Called between frames, loadScene
 * has the new scene in place before it returns; called from a behaviour's update, it waits for the
 * end of that frame; loadSceneAsync switches during a later step. The fixture puts each ScenesTest
 * into Entry first, and small behaviours placed in the world trigger the switch or count what
 * still runs after it. The last test builds its own world, because there the entry scene itself
 * must ask for the next one.
 */
#include <string>
#include <vector>

#include "engine/routine.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using engine::Behaviour;
using engine::GameObject;
using engine::SceneEntry;
using engine::World;

class Ticker final : public Behaviour {
public:
  Ticker() { registerCall("Tick", [this] { ++ticks; }); }
  // Has no end of its own: each pass counts, then yields until the next frame. Without the
  // co_await it would spin forever inside one frame.
  engine::Routine everyFrame() {
    for (;;) {
      ++frames;
      co_await engine::nextFrame();
    }
  }
  int ticks = 0;
  int frames = 0;
};

class ScenesTest : public support::SceneFixture {
protected:
  std::vector<double> loadTimesSeen;

  void SetUp() override {
    // The build indexes skip 1, so an index is not a place in the list: 2 must give Intro,
    // although MainScene stands at offset 2.
    world.setBuildList({
        {0, "Entry", [](World& w) { w.createObject("EntryThing"); }},
        {2, "Intro", [](World& w) { w.createObject("IntroThing"); }},
        {3, "MainScene", [](World& w) { w.createObject("MainThing"); }},
    });
    world.loadScene(0);
  }
};

TEST_F(ScenesTest, LoadOutsideAFrameBuildsTheSceneAtOnce) {
  EXPECT_EQ(world.activeSceneName(), "Entry");
  EXPECT_EQ(world.activeSceneBuildIndex(), 0);
  EXPECT_NE(world.find("EntryThing"), nullptr);
}

// Loads a scene from inside a frame, by index or by name.
class Loader final : public Behaviour {
public:
  Loader(std::string target, bool& oldSceneStillThere) : target_(std::move(target)), oldSceneStillThere_(oldSceneStillThere) {}
  void onUpdate() override {
    world().loadScene(target_);
    oldSceneStillThere_ = world().find("EntryThing") != nullptr;
  }

private:
  std::string target_;
  // Refers to a local of the test, so the answer can still be read after the switch has destroyed
  // this behaviour.
  bool& oldSceneStillThere_;
};

TEST_F(ScenesTest, LoadInsideAFrameSwitchesAtTheEndOfTheFrame) {
  bool oldSceneStillThere = false;
  make("Loader").addBehaviour<Loader>("MainScene", oldSceneStillThere);
  settle();
  step();
  EXPECT_TRUE(oldSceneStillThere) << "the switch waits for the end of the frame";
  EXPECT_EQ(world.activeSceneName(), "MainScene");
  EXPECT_EQ(world.find("EntryThing"), nullptr);
  EXPECT_EQ(world.find("Loader"), nullptr);
  EXPECT_NE(world.find("MainThing"), nullptr);
}

TEST_F(ScenesTest, TimeSinceLoadIsZeroInTheFirstFrameAfterALoad) {
  step(10);
  EXPECT_GT(world.time().timeSinceLevelLoad, 0.0);
  world.loadScene("Intro");
  // The first frame after the load reads zero although it has a length of its own; the second then
  // reads exactly one frame.
  step();
  EXPECT_EQ(world.time().timeSinceLevelLoad, 0.0);
  EXPECT_GT(world.time().time, 0.0);
  step();
  EXPECT_NEAR(world.time().timeSinceLevelLoad, kFrameSeconds, 1e-6);
}

TEST_F(ScenesTest, BackgroundLoadCompletesAfterAtLeastOneFrame) {
  auto load = world.loadSceneAsync(2);
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(world.activeSceneName(), "Entry") << "a background load never switches at once";
  step();
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(world.activeSceneName(), "Intro");
}

TEST_F(ScenesTest, UnknownSceneChangesNothing) {
  world.loadScene("Nowhere");
  world.loadScene(7);
  // Only 0, 2 and 3 are in the build list. The request for 9 still returns an operation, but one
  // that stays unfinished.
  auto load = world.loadSceneAsync(9);
  step(3);
  EXPECT_EQ(world.activeSceneName(), "Entry");
  EXPECT_FALSE(load->isDone());
  EXPECT_TRUE(support::logged("Nowhere"));
}

TEST_F(ScenesTest, KeptObjectsSurviveLoadsWithTheirTimedCallsAndRoutines) {
  GameObject& kept = make("Gifts");
  kept.setTag("Gifts");
  Ticker& keptTicker = kept.addBehaviour<Ticker>();
  GameObject& child = make("Overlay", &kept);
  GameObject& local = make("Local");
  Ticker& localTicker = local.addBehaviour<Ticker>();
  // The load frees localTicker, so afterwards only this handle may be asked about it, not the
  // reference.
  const auto localHandle = localTicker.handle();
  world.keepAcrossLoads(child);  // keeps the whole tree from its root
  settle();
  keptTicker.invoke("Tick", 0.5f);
  keptTicker.startRoutine(keptTicker.everyFrame());
  localTicker.invoke("Tick", 0.5f);
  localTicker.startRoutine(localTicker.everyFrame());

  world.loadScene("MainScene");
  EXPECT_FALSE(localHandle) << "the scene's objects went with it";
  EXPECT_EQ(world.findWithTag("Gifts"), &kept);
  EXPECT_NE(world.find("Overlay"), nullptr);
  step(40);
  EXPECT_EQ(keptTicker.ticks, 1);
  // One count when the routine starts, then one for each of the 40 frames. The same frames outlast
  // the half-second delay of the single tick.
  EXPECT_EQ(keptTicker.frames, 41);
}

}  // namespace

namespace {

// Asks for another scene as soon as it is created, the way an entry scene hands over.
class HandOver final : public engine::Behaviour {
  void onCreate() override { world().loadScene("MainScene"); }
};

TEST(SceneHandOver, ASceneThatLoadsAnotherWhileBeingBuiltHandsOverCleanly) {
  engine::MemoryProgressStore store;
  // The world holds a pointer to the store, so the store is declared first and destroyed last.
  engine::World world(engine::WorldServices{&store});
  world.setBuildList({
      {0, "Entry", [](World& w) { w.createObject("Receiver").addBehaviour<HandOver>(); }},
      {1, "MainScene", [](World& w) { w.createObject("MainThing"); }},
  });
  // The second load is requested while this one is still running, and both are finished when the
  // call returns; no frame is stepped.
  world.loadScene(0);
  EXPECT_EQ(world.activeSceneName(), "MainScene");
  EXPECT_EQ(world.find("Receiver"), nullptr);
  EXPECT_NE(world.find("MainThing"), nullptr);
}

}  // namespace
