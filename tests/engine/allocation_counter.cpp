// SPDX-License-Identifier: GPL-3.0-or-later
// The program's operator new and delete, replaced to count allocations. Kept in a file of its
// own so that no caller sees both bodies at once.

#include "allocation_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace tarbelo::testing {

long AllocationCount() {
  return g_allocations.load(std::memory_order_relaxed);
}

}  // namespace tarbelo::testing
