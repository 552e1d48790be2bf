// SPDX-License-Identifier: GPL-3.0-or-later
// Memory for the module without exceptions: the library's own operator new would throw when
// memory runs out, which brings in the whole exception machinery and its error printing. Here
// running out traps, and the page reports the trap.

#include <cstdlib>
#include <new>

void* operator new(std::size_t size) {
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  std::abort();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
