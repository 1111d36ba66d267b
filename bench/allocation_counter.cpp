/*
 * Replaces the global allocation functions so that heap allocations are counted per thread. Every
 * form of new goes through one of two counting helpers, plain or aligned, and every form of delete
 * ends in free. An AllocationScope notes the thread's counter when it opens and arms the thread if
 * trapping is on; the counting step then aborts at the next allocation.
 */
#include "bench/allocation_counter.hpp"

#include <unistd.h>

#include <cstdlib>
#include <new>
#include <string_view>

namespace {

constinit thread_local std::uint64_t allocations = 0;
constinit bool trapping = false;
constinit thread_local bool armed = false;

// Runs inside operator new, so it must not allocate itself: the line is a compile-time string sent
// with write, where a std::string could come straight back in here.
void count() noexcept {
  ++allocations;
  if (!armed) return;
  constexpr std::string_view kLine = "tweeko_bench: a counted stretch allocated; aborting for the debugger\n";
  [[maybe_unused]] const auto written = ::write(STDERR_FILENO, kLine.data(), kLine.size());
  std::abort();
}

// malloc(0) may return null, which orThrow would take for a failure, so an empty request asks for
// one byte.
void* allocate(std::size_t size) noexcept {
  count();
  return std::malloc(size == 0 ? 1 : size);
}

// With an alignment of 64, a size of 100 becomes (100 + 63) / 64 * 64 = 128, and a size of 0
// becomes 64.
void* allocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
  count();
  const auto align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a size that is a whole number of alignments.
  const std::size_t rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
  return std::aligned_alloc(align, rounded);
}

void* orThrow(void* block) {
  if (!block) throw std::bad_alloc();
  return block;
}

}  // namespace

namespace bench {

std::uint64_t allocationsOnThisThread() noexcept { return allocations; }

void trapCountedAllocations(bool trap) noexcept { trapping = trap; }

// A scope inside an armed one stays armed even if trapping has been switched off since; the
// destructor puts the outer state back.
AllocationScope::AllocationScope() noexcept : start_(allocations), trapWas_(armed) { armed = armed || trapping; }

AllocationScope::~AllocationScope() { armed = trapWas_; }

}  // namespace bench

void* operator new(std::size_t size) { return orThrow(allocate(size)); }
void* operator new[](std::size_t size) { return orThrow(allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return orThrow(allocateAligned(size, alignment)); }
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return orThrow(allocateAligned(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocateAligned(size, alignment);
}

// Blocks from malloc and from aligned_alloc both go back through free, so the size and alignment
// arguments are not needed.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
