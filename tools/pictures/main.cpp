// SPDX-License-Identifier: GPL-3.0-or-later
// tarbelo-picture SCREEN OUTPUT: draws one screen of the issue as the reader sees it and writes
// it as an SVG picture, for the README. A maintainer tool; it is not installed.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "content/issue.hpp"
#include "pictures/issue_screen.hpp"
#include "pictures/svg_picture.hpp"

namespace {

constexpr int kUsageError = 2;

int Usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s SCREEN OUTPUT.svg\n"
               "  SCREEN  the screen of the issue, %d-%d: %d the title, %d the menu, %d-%d the "
               "pages, %d the acknowledgements\n",
               program, 0, tarbelo::content::kScreenCount - 1, tarbelo::content::kTitleScreen,
               tarbelo::content::kMainMenu, tarbelo::content::kMainMenu + 1,
               tarbelo::content::kThanksScreen - 1, tarbelo::content::kThanksScreen);
  return kUsageError;
}

bool ParseScreen(std::string_view text, int* screen) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, *screen);
  return error == std::errc{} && stop == end && *screen >= 0 &&
         *screen < tarbelo::content::kScreenCount;
}

// Through a file beside the target, so a failed run leaves no half-written picture behind.
bool WriteFile(const std::string& path, const std::string& contents) {
  const std::string partial = path + ".partial";
  std::ofstream out(partial, std::ios::binary | std::ios::trunc);
  out << contents;
  out.close();
  if (out && std::rename(partial.c_str(), path.c_str()) == 0) return true;
  const int error = errno;
  std::remove(partial.c_str());
  errno = error;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  int screen = 0;
  if (argc != 3) return Usage(argv[0]);
  if (!ParseScreen(argv[1], &screen)) {
    std::fprintf(stderr, "%s: not a screen of the issue: '%s'\n", argv[0], argv[1]);
    return Usage(argv[0]);
  }
  const std::string picture = tarbelo::pictures::SvgPicture(
      tarbelo::pictures::IssueScreen(static_cast<tarbelo::engine::EntryPoint>(screen)));
  if (!WriteFile(argv[2], picture)) {
    std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[2], std::strerror(errno));
    return 1;
  }
  return 0;
}
