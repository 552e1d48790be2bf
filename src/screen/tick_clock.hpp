// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PC timer: 1193182 / 65536 (about 18.2065) ticks per second, counted from the start of the
// run, so the first tick after any moment comes within one tick period.

#include <chrono>
#include <cstdint>
#include <optional>

namespace tarbelo::screen {

inline constexpr double kTicksPerSecond = 1193182.0 / 65536.0;

// A moment before the start counts as the start: time never runs backwards for the run.
inline std::uint64_t TicksAt(std::chrono::nanoseconds since_start) {
  if (since_start.count() <= 0) return 0;
  const long double seconds = static_cast<long double>(since_start.count()) / 1e9L;
  return static_cast<std::uint64_t>(seconds * 1193182.0L / 65536.0L);
}

// The moment tick number `tick` comes.
inline std::chrono::nanoseconds TickTime(std::uint64_t tick) {
  const long double nanoseconds = static_cast<long double>(tick) * 65536.0L * 1e9L / 1193182.0L;
  return std::chrono::nanoseconds(static_cast<std::int64_t>(nanoseconds) + 1);
}

// The ticks a wait of `seconds` lasts: 18 per second plus a fifth of the seconds rounded to the
// nearest (a remainder of 3 or 4 goes up). Nothing for a wait without a time limit: 0, negative,
// or 131072 seconds and more.
inline std::optional<std::uint32_t> SleepTicks(std::int32_t seconds) {
  if (seconds < 1 || seconds >= 131072) return std::nullopt;
  const auto n = static_cast<std::uint32_t>(seconds);
  return 18 * n + n / 5 + (n % 5 >= 3 ? 1 : 0);
}

}  // namespace tarbelo::screen
