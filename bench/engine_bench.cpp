// Budget 2: what the engine adds to a behaviour's update, measured with updates that do nothing.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/figures.hpp"
#include "bench/floors.hpp"
#include "engine/behaviour.hpp"
#include "engine/memory_progress_store.hpp"
#include "engine/world.hpp"

namespace bench {
namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// An update that does nothing. The floor calls the very same objects through a second, bare
// interface, so that the two sides differ only in what the engine does around the call.
class EmptyUpdate final : public engine::Behaviour, public FloorTarget {
public:
  void update() override {}

protected:
  void onUpdate() override {}
};

// Laid out as scenes are: a few roots (canvases, rigs), groups below them and leaves below those,
// so that every update asks about a short chain of parents.
constexpr int kRoots = 40;
constexpr int kGroupsPerRoot = 5;
constexpr int kLeavesPerGroup = 4;
constexpr int kBehaviours = kRoots * (1 + kGroupsPerRoot * (1 + kLeavesPerGroup));

// The behaviours in creation order, as the engine keeps them.
std::vector<FloorTarget*> buildIdleHierarchy(engine::World& world) {
  std::vector<FloorTarget*> targets;
  auto attach = [&](engine::GameObject& object) { targets.push_back(&object.addBehaviour<EmptyUpdate>()); };
  for (int r = 0; r < kRoots; ++r) {
    engine::GameObject& root = world.createObject("Root");
    attach(root);
    for (int g = 0; g < kGroupsPerRoot; ++g) {
      engine::GameObject& group = world.createObject("Group", &root);
      attach(group);
      for (int l = 0; l < kLeavesPerGroup; ++l) attach(world.createObject("Leaf", &group));
    }
  }
  world.settle();
  world.step(kFrameSeconds);  // every behaviour has started
  return targets;
}

void engineDispatch(benchmark::State& state) {
  engine::MemoryProgressStore store;
  engine::World world(engine::WorldServices{&store});
  buildIdleHierarchy(world);
  for (auto _ : state) world.step(kFrameSeconds);
  countItems(state, kBehaviours);
}

void bareVirtualCalls(benchmark::State& state) {
  engine::MemoryProgressStore store;
  engine::World world(engine::WorldServices{&store});
  const std::vector<FloorTarget*> targets = buildIdleHierarchy(world);
  for (auto _ : state) {
    callEach(targets);
    benchmark::ClobberMemory();
  }
  countItems(state, kBehaviours);
}

}  // namespace

void addEngineFigures(Figures& figures) {
  figures.timed.push_back({2, "empty update through the engine (1,040 behaviours, 3 levels)", "update",
                           engineDispatch, bareVirtualCalls, 2.0, Clock::Cpu});
}

}  // namespace bench
