// SPDX-License-Identifier: GPL-3.0-or-later
// tarbelo-screen-cells OUTPUT: writes every screen of the issue as the native engine draws it with
// no terminal, for the WebAssembly build's tests to compare with. The file holds the screens in
// script order, 2,000 cells each in reading order, each cell two bytes: the character code, then
// the attribute. A maintainer tool; it is not installed.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "content/issue.hpp"
#include "pictures/issue_screen.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
    return 2;
  }
  std::string bytes;
  for (int screen = 0; screen < tarbelo::content::kScreenCount; ++screen) {
    const auto grid =
        tarbelo::pictures::IssueScreen(static_cast<tarbelo::engine::EntryPoint>(screen));
    for (const auto& cell : grid.cells) {
      bytes += static_cast<char>(cell.glyph);
      bytes += static_cast<char>(cell.attribute);
    }
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[1], std::strerror(errno));
    return 1;
  }
  return 0;
}
