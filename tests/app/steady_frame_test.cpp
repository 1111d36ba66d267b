// A steady frame of drawing allocates nothing: the draw lists, the picture and text caches and
// the video textures are all kept from frame to frame.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/demo_scene.hpp"
#include "app/session.hpp"
#include "tests/app/frontend_support.hpp"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

TEST(SteadyFrame, DrawingTheDemoSceneAgainAllocatesNothing) {
  app::Session session(frontend_test::headlessOptions(), frontend_test::kAssets);
  for (int frame = 0; frame < 3; ++frame) {
    session.world().step(app::Session::kFrameSeconds);
    (void)session.drawOffscreen();
  }
  const long before = allocations.load();
  for (int frame = 0; frame < 10; ++frame) (void)session.drawOffscreen();
  EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace
