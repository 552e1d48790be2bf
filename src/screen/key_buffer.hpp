// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard's type-ahead buffer: key codes in the order they were typed.

#include <array>
#include <cstddef>
#include <optional>

#include "screen/bios_keys.hpp"

namespace tarbelo::screen {

class KeyBuffer {
 public:
  // Fifteen keys, as the PC keyboard handler holds; a key that finds the buffer full is lost.
  static constexpr int kCapacity = 15;

  void Push(const KeyCode& key) {
    if (length_ == kSlots) return;
    keys_[(head_ + length_) % kSlots] = key;
    ++length_;
  }
  std::optional<KeyCode> Pop() {
    if (length_ == 0) return std::nullopt;
    const KeyCode key = keys_[head_];
    head_ = (head_ + 1) % kSlots;
    --length_;
    return key;
  }
  void Clear() { head_ = length_ = 0; }
  int Size() const { return static_cast<int>(length_); }
  bool Empty() const { return length_ == 0; }

 private:
  static constexpr std::size_t kSlots = kCapacity;
  std::array<KeyCode, kSlots> keys_{};
  std::size_t head_ = 0;
  std::size_t length_ = 0;
};

}  // namespace tarbelo::screen
