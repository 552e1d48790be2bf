// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers of the terminal to the program's own queries; they arrive among the keys.

#include <variant>

namespace tarbelo::terminal {

// CSI ? flags u: the kitty keyboard flags in force.
struct KittyFlags {
  int flags = 0;
  friend constexpr bool operator==(const KittyFlags&, const KittyFlags&) = default;
};

// CSI ? ... c: the primary device attributes; every terminal answers, so it ends a query round.
struct DeviceAttributes {
  friend constexpr bool operator==(const DeviceAttributes&, const DeviceAttributes&) = default;
};

// CSI ? 2026 ; state $ y: 0 unknown mode, 1 set, 2 reset, 3 always set, 4 always reset.
struct SyncOutputMode {
  int state = 0;
  friend constexpr bool operator==(const SyncOutputMode&, const SyncOutputMode&) = default;
};

using TerminalReply = std::variant<KittyFlags, DeviceAttributes, SyncOutputMode>;

}  // namespace tarbelo::terminal
