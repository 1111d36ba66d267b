// Frame costs of the engine itself, with behaviours that do no work of their own.
#include <benchmark/benchmark.h>

#include "engine/behaviour.hpp"
#include "engine/memory_progress_store.hpp"
#include "engine/routine.hpp"
#include "engine/world.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Idle final : public engine::Behaviour {
  void onUpdate() override { benchmark::ClobberMemory(); }
};

class Waiter final : public engine::Behaviour {
public:
  Waiter() { registerCall("Later", [] {}); }
  engine::Routine everyFrame() {
    for (;;) co_await engine::nextFrame();
  }
};

void frameOfIdleObjects(benchmark::State& state) {
  engine::MemoryProgressStore store;
  engine::World world(engine::WorldServices{&store});
  for (int i = 0; i < state.range(0); ++i) world.createObject("Idle").addBehaviour<Idle>();
  world.settle();
  world.step(kFrame);
  for (auto _ : state) world.step(kFrame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(frameOfIdleObjects)->Arg(1000);

void frameOfTimedCallsAndRoutines(benchmark::State& state) {
  engine::MemoryProgressStore store;
  engine::World world(engine::WorldServices{&store});
  std::vector<Waiter*> waiters;
  for (int i = 0; i < 100; ++i) waiters.push_back(&world.createObject("Waiter").addBehaviour<Waiter>());
  world.settle();
  for (Waiter* waiter : waiters) {
    waiter->invoke("Later", 1.0e6f);  // pending for the whole run
    waiter->startRoutine(waiter->everyFrame());
  }
  world.step(kFrame);
  for (auto _ : state) world.step(kFrame);
}
BENCHMARK(frameOfTimedCallsAndRoutines);

}  // namespace
