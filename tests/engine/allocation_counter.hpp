// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counts the allocations of the engine test program, to show what a run allocates.

namespace tarbelo::testing {

long AllocationCount();

}  // namespace tarbelo::testing
