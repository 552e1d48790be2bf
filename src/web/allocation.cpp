// SPDX-License-Identifier: GPL-3.0-or-later
// Memory for the module: running out of it traps at once (abort is a trap here), and the page
// reports the trap. The C++ library's own operator new goes through its new-handler and, in a
// build with exceptions, would throw and print; this one can never bring printing back in.

#include <cstdlib>
#include <new>

void* operator new(std::size_t size) {
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  std::abort();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}
