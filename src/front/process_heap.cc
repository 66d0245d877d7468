#include "front/process_heap.h"

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace quillet::front {

// The tuning is glibc's malloc's; another C library (emscripten's, in the
// WebAssembly module, whose memory only grows) keeps its own ways.
#if defined(__GLIBC__)
void PrepareProcessHeap() {
  constexpr int kStep = 64 << 20;
  mallopt(M_MMAP_THRESHOLD, kStep);
  mallopt(M_TRIM_THRESHOLD, 2 * kStep);
  mallopt(M_TOP_PAD, kStep);
  // A block below the mmap threshold grows the heap by itself and the step.
  void* first = std::malloc(kStep / 2);
  if (first == nullptr) return;
  const auto start = reinterpret_cast<std::uintptr_t>(first);
  const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
  constexpr std::uintptr_t kHugePage = 2 << 20;
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
  if (end > aligned) {
    madvise(reinterpret_cast<void*>(aligned), end - aligned, MADV_HUGEPAGE);
  }
  std::free(first);
}
#else
void PrepareProcessHeap() {}
#endif

}  // namespace quillet::front
