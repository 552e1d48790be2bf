// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/plain_stream.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tarbelo::terminal {
namespace {

// One Print call: its text and the way the statement ends.
struct Step {
  std::string_view text;  // code page 437
  StreamTerminator terminator;
};

// A single PlainStream serves every step, so the column reached by one print carries over into the
// next.
std::string RunSteps(int columns, bool utf8, const std::vector<Step>& steps) {
  PlainStream stream(columns, utf8);
  std::string out;
  for (const Step& step : steps) stream.Print(step.text, step.terminator, out);
  return out;
}

constexpr auto kNewline = StreamTerminator::Newline;
constexpr auto kSemicolon = StreamTerminator::Semicolon;
constexpr auto kComma = StreamTerminator::Comma;

// Zones are 14 columns wide. "A" then a comma pads 13 spaces, putting B at column 15; text ending
// exactly at a zone boundary moves a whole zone. Four empty commas reach column 57, X moves it to
// 58, and the next comma would start a zone at 71 with no room for all 14 columns before column
// 80, so it starts a line. On 10 columns, "123456" at column 6 would end at 11 and wraps, while
// "67890" ends at 10 and stays.
TEST(PlainStream, LaysOutPrintsAsLines) {
  struct Case {
    const char* label;
    int columns;
    bool utf8;
    std::vector<Step> steps;
    std::string want;
  };
  const Case cases[] = {
      {"newline is CR LF", 80, true, {{"HOLA", kNewline}}, "HOLA\r\n"},
      {"semicolon joins", 80, true, {{"A", kSemicolon}, {"B", kNewline}}, "AB\r\n"},
      {"comma moves to the next zone",
       80,
       true,
       {{"A", kComma}, {"B", kNewline}},
       "A" + std::string(13, ' ') + "B\r\n"},
      {"comma at a zone start moves a whole zone",
       80,
       true,
       {{"ABCDEFGHIJKLMN", kComma}, {"B", kSemicolon}},
       "ABCDEFGHIJKLMN" + std::string(14, ' ') + "B"},
      {"comma without room for a whole zone starts a line",
       80,
       true,
       {{"", kComma}, {"", kComma}, {"", kComma}, {"", kComma}, {"X", kComma}, {"Y", kSemicolon}},
       std::string(56, ' ') + "X\r\nY"},
      {"text that does not fit starts a line",
       10,
       true,
       {{"12345", kSemicolon}, {"123456", kSemicolon}},
       "12345\r\n123456"},
      {"text that just fits stays",
       10,
       true,
       {{"12345", kSemicolon}, {"67890", kSemicolon}},
       "1234567890"},
      {"a long text at column 1 is not wrapped",
       10,
       true,
       {{"123456789012", kNewline}},
       "123456789012\r\n"},
      {"an empty text always fits",
       5,
       true,
       {{"123456", kSemicolon}, {"", kNewline}},
       "123456\r\n"},
      {"line feed and carriage return make new lines",
       80,
       true,
       {{"A\nB\rC", kSemicolon}},
       "A\r\nB\r\nC"},
      {"screen controls are dropped",
       80,
       true,
       {{"A\x07\x09\x0B\x0C\x1C\x1D\x1E\x1FZ", kSemicolon}},
       "AZ"},
      {"a new line inside the text resets the column",
       5,
       true,
       {{"ABC\nDE", kSemicolon}, {"XYZ", kSemicolon}},
       "ABC\r\nDEXYZ"},
      {"glyphs in UTF-8", 80, true, {{"caf\x82 \x01", kSemicolon}}, "caf\xC3\xA9 \xE2\x98\xBA"},
      {"glyphs as ASCII stand-ins",
       80,
       false,
       {{"\xA8"
         "ma\xA4"
         "ana\xAD \xC9\xCD\xBB",
         kSemicolon}},
       "?manana! +-+"},
  };
  // Each case runs on a fresh stream, so no column is left over from the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(RunSteps(c.columns, c.utf8, c.steps), c.want);
  }
}

}  // namespace
}  // namespace tarbelo::terminal
