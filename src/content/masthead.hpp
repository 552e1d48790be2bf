// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The magazine's own words around the articles, UTF-8: its name (the title's block letters, the
// header box's name cell), the issue number and subtitle of the title, the motto of the header
// box and the heading of the acknowledgements. The screens and the reading text both take them
// from here.

#include <array>
#include <string_view>

namespace tarbelo::content {

inline constexpr std::array<std::string_view, 2> kMagazineName{"Tarbelo", "Orbenatila"};
inline constexpr std::string_view kIssueNumber = "Nº 1";
inline constexpr std::string_view kSubtitle = "Revista Electrónica Anarquista";
// One line beside each word of the name.
inline constexpr std::array<std::string_view, 2> kMotto{
    "Libertad sin socialismo es privilegio, injusticia;",
    "Socialismo sin libertad es esclavitud y brutalidad."};
inline constexpr std::string_view kThanksHeading = "Agradecimientos";

}  // namespace tarbelo::content
