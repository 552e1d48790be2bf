// SPDX-License-Identifier: GPL-3.0-or-later
// Compiled by the tests alone, once for each CASE: the build takes a text line's marks at its end
// (case 0) and refuses them anywhere else, naming the fault.

#include "content/text_line.hpp"

#if CASE == 0
constexpr tarbelo::content::BodyLine kDivided = "las ideas cir\u00AD";
constexpr tarbelo::content::BodyLine kClosing = "y los periódicos clandestinos.\n";
#elif CASE == 1
constexpr tarbelo::content::BodyLine kLine = "las ideas cir\u00ADculen";
#elif CASE == 2
constexpr tarbelo::content::BodyLine kLine = "un párrafo\ny otro";
#elif CASE == 3
constexpr tarbelo::content::BodyLine kLine = "cierra y divi\u00AD\n";
#endif
