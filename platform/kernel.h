// The kernel calls the runtime makes outside the ZTOS_ layer: the interrupt
// lock, the preemption point of long loops, and the kernel's microsecond time.
#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "host/kernel.h"

namespace platform {
using host::int_lock;
using host::int_unlock;
using host::kernel_time_us;
using host::preempt_point;
using host::ready_priority;

// Empties a map or set an element at a time, with a preemption point after
// each: freeing tens of thousands of nodes in one step holds the CPU for
// milliseconds.
template <class Container> void clear_gradually(Container& c) {
  for (auto it = c.begin(); it != c.end();) {
    it = c.erase(it);
    preempt_point();
  }
}

// A preemption point at every 64th call: for loops whose steps are too short
// to pay a point each.
class PointEvery64 {
 public:
  void operator()() {
    if (++count_ % 64 == 0) preempt_point();
  }

 private:
  std::size_t count_ = 0;
};

// Sorts a vector as std::stable_sort does, in pieces with a preemption point
// between them: runs of kRun elements sorted alone, then merged pairwise.
// Sorting tens of thousands of elements in one step holds the CPU for about a
// millisecond.
template <class T, class Less> void stable_sort_gradually(std::vector<T>& v, Less less) {
  constexpr std::size_t kRun = 512;
  const std::size_t n = v.size();
  for (std::size_t at = 0; at < n; at += kRun) {
    std::stable_sort(v.begin() + at, v.begin() + std::min(at + kRun, n), less);
    preempt_point();
  }
  for (std::size_t width = kRun; width < n; width *= 2)
    for (std::size_t at = 0; at + width < n; at += 2 * width) {
      std::inplace_merge(v.begin() + at, v.begin() + at + width, v.begin() + std::min(at + 2 * width, n), less);
      preempt_point();
    }
}
}  // namespace platform
