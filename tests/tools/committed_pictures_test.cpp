// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures committed in doc/pictures are what the program draws today.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "content/issue.hpp"
#include "pictures/issue_screen.hpp"
#include "pictures/svg_picture.hpp"

namespace tarbelo::pictures {
namespace {

struct CommittedPicture {
  const char* file;
  engine::EntryPoint screen;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// The first line where two texts part, counting from 1.
int FirstDifferentLine(const std::string& a, const std::string& b) {
  int line = 1;
  for (std::size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i) line += a[i] == '\n';
  return line;
}

TEST(CommittedPictures, MatchWhatTheProgramDrawsToday) {
  // The same pictures, in the same files, as the `pictures` target in tools/pictures draws.
  const CommittedPicture pictures[] = {
      {"title.svg", content::kTitleScreen},
      {"menu.svg", content::kMainMenu},
      {"page.svg", content::ChapterStart(1)},
  };
  for (const CommittedPicture& picture : pictures) {
    const std::string path = std::string(TARBELO_PICTURES_DIR) + "/" + picture.file;
    const std::string committed = ReadFile(path);
    const std::string today = SvgPicture(IssueScreen(picture.screen));
    EXPECT_TRUE(committed == today)
        << path << " differs from what the program draws today, from line "
        << FirstDifferentLine(committed, today) << " on; draw it again with\n"
        << "  cmake --build " << TARBELO_BUILD_DIR << " --target pictures";
  }
}

}  // namespace
}  // namespace tarbelo::pictures
