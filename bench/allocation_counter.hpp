#pragma once

#include <cstdint>

namespace bench {

// Every form of the global operator new is replaced in the benchmark program, so that a figure can
// say exactly how many heap allocations a stretch of code made. Counted per thread: the store's
// writer thread allocates its batches on its own and never on the frame's behalf.
[[nodiscard]] std::uint64_t allocationsOnThisThread() noexcept;

// With --trap-allocations, the first allocation inside a counted scope aborts the program, so
// that a debugger (or a core file) shows who allocated.
void trapCountedAllocations(bool trap) noexcept;

// The allocations the calling thread made since the scope began.
class AllocationScope {
public:
  AllocationScope() noexcept;
  ~AllocationScope();
  AllocationScope(const AllocationScope&) = delete;
  AllocationScope& operator=(const AllocationScope&) = delete;

  [[nodiscard]] std::uint64_t count() const noexcept { return allocationsOnThisThread() - start_; }

private:
  std::uint64_t start_;
  bool trapWas_;
};

}  // namespace bench
