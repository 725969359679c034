// Counts every allocation through the global operator new, for tests that check a hot path
// allocates nothing. Include it in exactly one source file of a test program: it replaces the
// program's operator new and delete.
//
//   sw::test::AllocationCount count;   // starts counting
//   ... frames ...
//   EXPECT_EQ(count.stop(), 0);
//
// The sanitizer build keeps its own allocator, so there the count stays 0 and tests should
// skip (kCountsAllocations is false).
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace sw::test {

inline std::atomic<long> gAllocations{0};
inline std::atomic<bool> gCounting{false};

#ifdef __SANITIZE_ADDRESS__
inline constexpr bool kCountsAllocations = false;
#else
inline constexpr bool kCountsAllocations = true;
#endif

class AllocationCount {
 public:
  AllocationCount() {
    gAllocations = 0;
    gCounting = true;
  }
  ~AllocationCount() { gCounting = false; }
  long stop() {
    gCounting = false;
    return gAllocations.load();
  }
};

}  // namespace sw::test

#ifndef __SANITIZE_ADDRESS__
// The pairs below match (malloc with free); GCC cannot see that across the replacement.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  if (sw::test::gCounting) ++sw::test::gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  return operator new(n);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
#endif
