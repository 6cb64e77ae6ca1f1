#include "runtime/value/heap.h"

#include <malloc.h>

namespace rt {

void keepFreedHeap() {
  static const bool kept = [] {
    constexpr int kMiB = 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, 32 * kMiB);  // the largest glibc takes
    mallopt(M_TRIM_THRESHOLD, 256 * kMiB);
    return true;
  }();
  (void)kept;
}

}  // namespace rt
