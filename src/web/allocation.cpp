// SPDX-License-Identifier: GPL-3.0-or-later
// Memory for the module, from an allocator of its own: the C library's malloc is 9 KB of code,
// most of what the module would link from the C library. Blocks are powers of two from 32 bytes
// up, each with a 16-byte header that names its size (so every block is 16-aligned, as malloc's
// are); a freed block goes on the list of its size and serves the next request of that size.
// The module allocates few pieces of few sizes, nearly all while it builds the script,
// once, so the rounding up costs little (320 KiB of memory in all). Running out of memory traps at
// once (abort is a trap here), and the page reports the trap. The C++ library's own operator
// new would go through its new-handler and, in a build with exceptions, throw and print.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

// The first byte after the module's data and stack, put there by the linker.
extern "C" unsigned char __heap_base;  // NOLINT(bugprone-reserved-identifier)

namespace {

constexpr std::size_t kHeader = 16;
constexpr unsigned kSmallestClass = 5;  // 32-byte blocks
constexpr unsigned kClasses = 32;
constexpr std::size_t kPageBytes = 65536;

struct FreeBlock {
  FreeBlock* next;
};

std::array<FreeBlock*, kClasses> free_lists{};
unsigned char* heap_top = nullptr;

// Blocks of 2^size_class bytes hold kHeader bytes more than asked.
unsigned SizeClass(std::size_t size) {
  return std::max(kSmallestClass, static_cast<unsigned>(std::bit_width(size + kHeader - 1)));
}

// A new block of 2^size_class bytes at the top of the heap, growing the memory when it ends.
unsigned char* NewBlock(unsigned size_class) {
  if (heap_top == nullptr) {
    const auto base = reinterpret_cast<std::uintptr_t>(&__heap_base);
    heap_top = &__heap_base + ((kHeader - base % kHeader) % kHeader);
  }
  const std::size_t bytes = std::size_t{1} << size_class;
  const std::size_t memory_end = __builtin_wasm_memory_size(0) * kPageBytes;
  const std::size_t room = memory_end - reinterpret_cast<std::uintptr_t>(heap_top);
  if (room < bytes) {
    const std::size_t pages = (bytes - room + kPageBytes - 1) / kPageBytes;
    if (__builtin_wasm_memory_grow(0, pages) == SIZE_MAX) return nullptr;
  }
  unsigned char* block = heap_top;
  heap_top += bytes;
  return block;
}

void* Allocate(std::size_t size) {
  // Sizes near the address space's end cannot be had: the class would overflow.
  if (size > (std::size_t{1} << (kClasses - 2))) return nullptr;
  const unsigned size_class = SizeClass(size);
  unsigned char* block = nullptr;
  if (FreeBlock* reused = free_lists[size_class]) {
    free_lists[size_class] = reused->next;
    block = reinterpret_cast<unsigned char*>(reused) - kHeader;
  } else {
    block = NewBlock(size_class);
    if (block == nullptr) return nullptr;
  }
  *reinterpret_cast<unsigned*>(block) = size_class;
  return block + kHeader;
}

void Release(void* memory) {
  if (memory == nullptr) return;
  unsigned char* block = static_cast<unsigned char*>(memory) - kHeader;
  const unsigned size_class = *reinterpret_cast<unsigned*>(block);
  auto* freed = static_cast<FreeBlock*>(memory);
  freed->next = free_lists[size_class];
  free_lists[size_class] = freed;
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* memory = Allocate(size)) return memory;
  std::abort();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* memory) noexcept {
  Release(memory);
}
void operator delete[](void* memory) noexcept {
  Release(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  Release(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  Release(memory);
}
