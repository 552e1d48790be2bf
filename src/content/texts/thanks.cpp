// SPDX-License-Identifier: GPL-3.0-or-later
// The acknowledgements, one dedication a line.

#include "content/texts/texts.hpp"

namespace tarbelo::content::texts {

// Nine lines, matching texts.hpp, each checked at compile time against 37 columns. "A quienes
// copian y pasan el disquete." takes exactly 37.
const std::array<ThanksLine, 9> kThanks{{
    "A Desalambrar, por sus artículos.",
    "A El Libertario, por la memoria.",
    "A los sysops que nos dan cobijo.",
    "A los BBS libres que nos difunden.",
    "A los ateneos y grupos de afinidad.",
    "A la gente del encuentro de México.",
    "A quienes copian y pasan el disquete.",
    "A los presos y presas en lucha.",
    "A las madres que no olvidan.",
}};

}  // namespace tarbelo::content::texts
