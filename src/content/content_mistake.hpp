// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A mistake in the issue's own data (a letter the banner font lacks, a text with no code page 437
// glyph, a page that does not exist) is found as the script is built, before anything is shown.
// The build stops there with a clear message; it does not go on with half a screen.

namespace tarbelo::content {

[[noreturn]] void ContentMistake(const char* what);

}  // namespace tarbelo::content
