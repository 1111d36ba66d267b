#include "engine/routine.hpp"

#include <array>
#include <new>
#include <utility>

#include "engine/guarded.hpp"
#include "engine/world.hpp"

namespace engine {
namespace {

// Frames are pooled by size rounded up to a grain; the game's routines are a few hundred bytes,
// and anything larger than the largest class goes straight to the heap.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 16;

// Under AddressSanitizer every frame comes from the heap, so that a frame used after its routine
// ended is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif

std::size_t frameClass(std::size_t size) { return size == 0 ? 0 : (size - 1) / kFrameGrain; }

struct FreeFrame {
  FreeFrame* next;
};

// Set while this thread's pool exists: a frame freed after the thread's pool has gone (a world
// torn down late) goes back to the heap.
constinit thread_local bool poolAlive = false;

class FramePool {
public:
  FramePool() { poolAlive = true; }
  ~FramePool() {
    poolAlive = false;
    for (FreeFrame*& head : free_) {
      while (head) ::operator delete(std::exchange(head, head->next));
    }
  }
  FramePool(const FramePool&) = delete;
  FramePool& operator=(const FramePool&) = delete;

  void* take(std::size_t size) {
    const std::size_t slot = frameClass(size);
    if (!kPoolFrames || slot >= kFrameClasses) return ::operator new(size);
    if (FreeFrame* frame = free_[slot]) {
      free_[slot] = frame->next;
      return frame;
    }
    return ::operator new((slot + 1) * kFrameGrain);
  }

  void give(void* frame, std::size_t size) noexcept {
    const std::size_t slot = frameClass(size);
    if (!kPoolFrames || slot >= kFrameClasses) {
      ::operator delete(frame);
      return;
    }
    free_[slot] = ::new (frame) FreeFrame{free_[slot]};
  }

private:
  std::array<FreeFrame*, kFrameClasses> free_{};
};

thread_local FramePool pool;

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return pool.take(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  if (poolAlive) {
    pool.give(frame, size);
  } else {
    ::operator delete(frame);
  }
}

void Routine::promise_type::unhandled_exception() {
  // A routine that throws ends there; the frame goes on.
  logCurrentError("routine");
}

namespace detail {
double routineNow(const World& world) { return world.time().time; }
std::uint64_t routineFrame(const World& world) { return world.time().frameCount; }
}  // namespace detail

}  // namespace engine
