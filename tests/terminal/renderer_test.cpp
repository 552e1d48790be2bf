// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/renderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "screen/cell.hpp"
#include "support/ansi_model.hpp"
#include "support/plain_diff.hpp"
#include "terminal/glyphs.hpp"

namespace tarbelo::terminal {
namespace {

using screen::Cell;
using screen::CellGrid;
using test_support::AnsiModel;
using test_support::PlainDiffBytes;

// In attribute bytes, the low nibble is the foreground, the next three bits are the background and
// the top bit is blink.
constexpr std::uint8_t kRedOnBlack = 0x04;
constexpr std::uint8_t kTitle = 0x1F;         // white on blue
constexpr std::uint8_t kBlinkingHint = 0x8E;  // blinking yellow on black

// These three glyph codes show nothing but their background, so the checks below compare them only
// by background.
constexpr bool IsBlank(std::uint8_t glyph) {
  return glyph == 0x00 || glyph == 0x20 || glyph == 0xFF;
}

// Every one of the grid's cells gets the same glyph and attribute.
CellGrid Filled(Cell cell) {
  CellGrid grid;
  grid.cells.fill(cell);
  return grid;
}

// Writes left to right from `column`; only the column is checked, and a text running past kColumns
// is cut there, while the row must already be in range.
void Write(CellGrid& grid, int row, int column, std::string_view cp437, std::uint8_t attribute) {
  for (char c : cp437) {
    if (column > screen::kColumns) return;
    grid.At(row, column++) = {static_cast<std::uint8_t>(c), attribute};
  }
}

// A magazine page: a double-line frame of red on black around body text that changes with
// `seed`, a title row and a blinking hint.
CellGrid Page(int seed) {
  // Some literals are split after an escape because a following hex letter, such as the 'c' in
  // "culo", would otherwise join the \x escape.
  static constexpr std::string_view kWords[] = {"la",
                                                "revista",
                                                "electr\x82nica",
                                                "se",
                                                "lee",
                                                "en",
                                                "pantalla",
                                                "con",
                                                "colores",
                                                "y",
                                                "cajas",
                                                "dise\xA4o",
                                                "p\xA0gina",
                                                "cap\xA1tulo",
                                                "m\xA3sica",
                                                "de",
                                                "art\xA1"
                                                "culo",
                                                "el",
                                                "nuestra",
                                                "informaci\xA2n",
                                                "programa",
                                                "teclado",
                                                "a\xA4o",
                                                "n\xA3"
                                                "mero"};
  // The page starts as spaces in red on black, so blank cells carry a background of 0 from the
  // outset.
  CellGrid grid = Filled({' ', kRedOnBlack});
  // 1 + 78 + 1 glyphs cover columns 1 to 80 of the top row; the next line does the same for row
  // 25.
  Write(grid, 1, 1, "\xC9" + std::string(78, '\xCD') + "\xBB", kRedOnBlack);
  Write(grid, 25, 1, "\xC8" + std::string(78, '\xCD') + "\xBC", kRedOnBlack);
  // Side borders fill rows 2 to 24 at columns 1 and 80, between the top and bottom rows.
  for (int row = 2; row <= 24; ++row) {
    Write(grid, row, 1, "\xBA", kRedOnBlack);
    Write(grid, row, 80, "\xBA", kRedOnBlack);
  }
  Write(grid, 2, 3,
        " TARBELO ORBENATILA  -  n\xA3"
        "mero 1 ",
        kTitle);
  // Mixes the seed, so neighbouring seeds such as 1 and 2 produce different body text and a page
  // flip changes most rows.
  unsigned state = static_cast<unsigned>(seed) * 2654435761u + 12345u;
  for (int row = 4; row <= 22; ++row) {
    std::string line;
    while (true) {
      // A linear congruential step; the word index is taken from the bits above 16, since the low
      // bits of such a generator repeat quickly.
      state = state * 1103515245u + 12345u;
      const std::string_view word = kWords[(state >> 16) % std::size(kWords)];
      // With its trailing space, a line holds at most 74 characters, so text written from column 4
      // ends by column 77, inside the border at 80.
      if (line.size() + word.size() + 1 > 74) break;
      line += std::string(word) + " ";
    }
    Write(grid, row, 4, line, kRedOnBlack);
  }
  // Row 24 column 30 lies inside the frame, so the blinking run sits among spaces with the red on
  // black attribute.
  Write(grid, 24, 30, "Pulse una tecla", kBlinkingHint);
  return grid;
}

// Either dimension below 80 × 25 makes the renderer give up one row to its notice.
bool TooSmall(const AnsiModel& model) {
  return model.Rows() < 25 || model.Columns() < 80;
}
// A terminal that is too small loses its last row to the notice: 20 × 70 shows 19 picture rows, 24
// × 80 shows 23, and 30 rows by 60 columns still shows all 25.
int ShownRows(const AnsiModel& model) {
  return TooSmall(model) ? std::min(25, model.Rows() - 1) : 25;
}
// Columns past 80 never show any of the picture, and a narrower terminal cuts every row.
int ShownColumns(const AnsiModel& model) {
  return std::min(80, model.Columns());
}

// Whether the model terminal shows `grid` (as far as it fits) by appearance: blanks only by
// their background, PC black as a real colour, glyphs as ASCII stand-ins without UTF-8.
testing::AssertionResult Shows(const AnsiModel& model, const CellGrid& grid, bool utf8 = true) {
  for (int row = 1; row <= ShownRows(model); ++row) {
    for (int column = 1; column <= ShownColumns(model); ++column) {
      const Cell& want = grid.At(row, column);
      const auto& got = model.At(row, column);
      // The expected glyph: a space for any blank, the code page 437 code itself with UTF-8, and
      // otherwise the first byte GlyphBytes gives without UTF-8.
      const std::uint8_t glyph = IsBlank(want.glyph) ? std::uint8_t{' '}
                                 : utf8
                                     ? want.glyph
                                     : static_cast<std::uint8_t>(GlyphBytes(want.glyph, false)[0]);
      const bool same_background = got.background == screen::Background(want.attribute);
      // Blanks are checked only for a space, their background and no reverse, because the renderer
      // may leave them in the foreground and blink of the pen already current.
      const bool same = glyph == ' ' ? got.glyph == ' ' && same_background && !got.reverse
                                     : got.glyph == glyph && same_background && !got.reverse &&
                                           got.foreground == screen::Foreground(want.attribute) &&
                                           got.blink == screen::Blinks(want.attribute);
      if (!same) {
        return testing::AssertionFailure()
               << "cell " << row << "," << column << " shows glyph " << int(got.glyph) << " fg "
               << got.foreground << " bg " << got.background << " blink " << got.blink
               << ", want glyph " << int(glyph) << " attribute " << int(want.attribute);
      }
    }
  }
  return testing::AssertionSuccess();
}

// Whether everything outside the picture (and the notice row) is blank in default colours.
testing::AssertionResult RestIsBlank(const AnsiModel& model) {
  for (int row = 1; row <= model.Rows(); ++row) {
    // The notice row is skipped; the notice test checks that row separately.
    if (TooSmall(model) && row == model.Rows()) continue;
    for (int column = 1; column <= model.Columns(); ++column) {
      // Cells of the picture were checked by Shows.
      if (row <= ShownRows(model) && column <= ShownColumns(model)) continue;
      const auto& cell = model.At(row, column);
      // The foreground is not looked at, since a blank in default colours can hold any foreground.
      if (cell.glyph != ' ' || cell.background != -1 || cell.reverse) {
        return testing::AssertionFailure() << "cell " << row << "," << column << " is not blank";
      }
    }
  }
  return testing::AssertionSuccess();
}

// A renderer whose output goes to a model terminal of the same size.
struct Wired {
  // Synchronized output is switched on, so Clean can insist that every frame sits between the
  // mode's begin and end marks.
  Wired(bool utf8, int rows, int columns) : renderer(utf8, rows, columns), model(rows, columns) {
    renderer.SetSynchronized(true);
  }

  // The renderer diffs against the frame it drew before, so each call sends only changes; the
  // bytes are returned so tests can count them.
  std::string Show(const CellGrid& grid) {
    std::string out;
    renderer.Frame(grid, out);
    model.Feed(out);
    return out;
  }

  // Nothing the model could not follow, no scroll, every effect inside a synchronized frame.
  testing::AssertionResult Clean() const {
    if (!model.Errors().empty()) return testing::AssertionFailure() << model.Errors().front();
    if (model.Scrolls() > 0) return testing::AssertionFailure() << "the screen scrolled";
    if (model.EffectsOutsideSync() > 0) return testing::AssertionFailure() << "drawn outside sync";
    // A frame that begins a synchronized update must also end it, or the terminal would hold back
    // everything drawn after it.
    if (model.InSync()) return testing::AssertionFailure() << "synchronized frame left open";
    return testing::AssertionSuccess();
  }

  Renderer renderer;
  AnsiModel model;
};

// Each mark is 8 bytes (ESC [ ? 2 0 2 6 and h or l), so 16 in all is allowed on top of the plain
// diff.
constexpr std::size_t kSyncBytes = 16;  // CSI ?2026h and CSI ?2026l

// Each case edits a copy of page 1; the renderer draws the page and then the edited copy, and the
// second frame must cost no more than PlainDiffBytes plus the two sync marks.
TEST(RendererFrame, ReplayOverThePreviousFrameShowsTheNewGrid) {
  struct Case {
    const char* label;
    void (*change)(CellGrid&);
  };
  const Case cases[] = {
      {"one cell",
       [](CellGrid& g) {
         g.At(12, 40) = {'X', 0x0E};
       }},
      {"one cell's colour only", [](CellGrid& g) { g.At(5, 6).attribute = 0x02; }},
      {"whole row",
       [](CellGrid& g) {
         for (int c = 1; c <= 80; ++c)
           g.At(10, c) = {static_cast<std::uint8_t>('A' + c % 26), 0x1E};
       }},
      {"scattered cells",
       [](CellGrid& g) {
         // Corners, both edges and cells two apart, so runs start and stop at row ends and at
         // short gaps.
         for (auto [r, c] :
              {std::pair{1, 1}, {1, 80}, {7, 41}, {7, 43}, {8, 2}, {12, 80}, {13, 1}, {25, 1}}) {
           g.At(r, c) = {'*', 0x0A};
         }
       }},
      {"last column then first column of the next row",
       [](CellGrid& g) {
         // The cursor sits past column 80 after the first change, which is where the second change
         // must be reached from.
         g.At(5, 80) = {'>', 0x0F};
         g.At(6, 1) = {'<', 0x0F};
       }},
      {"bottom-right cell",
       [](CellGrid& g) {
         g.At(25, 80) = {'#', 0x4F};
       }},
      {"colour changes along a row",
       [](CellGrid& g) {
         // c * 37 wraps in std::uint8_t, giving a new attribute almost every column: column 2
         // gives 0x4A, column 7 gives 259 mod 256 = 3.
         for (int c = 2; c <= 79; ++c) g.At(8, c).attribute = static_cast<std::uint8_t>(c * 37);
       }},
      {"blink on and off",
       [](CellGrid& g) {
         for (int c = 30; c < 45; ++c) g.At(24, c).attribute = 0x0E;
         // OR with 0x80 sets only the blink bit and leaves both colours as they are.
         for (int c = 4; c < 20; ++c) g.At(4, c).attribute |= 0x80;
       }},
      {"blank background only",
       [](CellGrid& g) {
         // NUL blanks replacing spaces: on the model only the background changes, from 0 to 1.
         for (int c = 2; c <= 79; ++c) g.At(15, c) = {0x00, 0x17};
       }},
      {"next page", [](CellGrid& g) { g = Page(2); }},
      {"every cell a new glyph and colour: more bytes than the renderer buffers at once",
       [](CellGrid& g) {
         // '!' + i % 90 stays within printable ASCII (33 to 122), and i * 37 is cut to 8 bits, so
         // neighbouring cells rarely share an attribute.
         for (std::size_t i = 0; i < g.cells.size(); ++i) {
           g.cells[i] = {static_cast<std::uint8_t>('!' + i % 90),
                         static_cast<std::uint8_t>(i * 37)};
         }
       }},
      {"cleared screen",
       [](CellGrid& g) {
         g = Filled({' ', 0x07});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const CellGrid before = Page(1);
    CellGrid after = before;
    c.change(after);
    Wired wired(true, 25, 80);
    wired.Show(before);
    const std::string bytes = wired.Show(after);
    EXPECT_TRUE(wired.Clean());
    EXPECT_TRUE(Shows(wired.model, after));
    // The bound is the plain diff's count plus the sync marks, so the renderer may never send more
    // than that count.
    EXPECT_LE(bytes.size(), PlainDiffBytes(before, after, true) + kSyncBytes);
  }
}

TEST(RendererFrame, FrameAfterFrameOfScatteredEditsStaysInStep) {
  // What a script does between two waits: short texts and single cells in a few colours, with
  // spaces and the other blanks among them, so runs meet, part and bridge short gaps. A narrow
  // terminal cuts every row, and runs must stop at its edge.
  struct Case {
    const char* label;
    int rows;
    int columns;
  };
  // 70 × 20 and 33 × 25 are too small, so they also exercise the notice row and rows that are cut
  // short.
  const Case cases[] = {{"80 x 25", 25, 80}, {"70 x 20", 20, 70}, {"33 x 25", 25, 33}};
  const std::uint8_t attributes[] = {0x04, 0x07, 0x74, 0x0C, 0x84, 0x40, 0x47};
  const std::uint8_t glyphs[] = {' ', 'a', 'e', 'a', 0x00, 0xFF, 0xBA, 0xA0, '.', '"'};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A fixed seed makes every run produce the same 400 frames, so a failing frame number can be
    // replayed.
    std::mt19937 random(20261212);
    const auto pick = [&random](auto& table) { return table[random() % std::size(table)]; };
    // PlainDiffBytes counts a whole 80 × 25 picture, so the byte bound is only checked when the
    // terminal shows all of it.
    const bool whole = c.rows >= screen::kRows && c.columns >= screen::kColumns;
    Wired wired(true, c.rows, c.columns);
    CellGrid grid = Page(1);
    wired.Show(grid);
    for (int frame = 0; frame < 400; ++frame) {
      const CellGrid before = grid;
      // Between 1 and 40 edits per frame, each 1 to 12 cells long and cut at column 80.
      const int edits = 1 + static_cast<int>(random() % 40);
      for (int edit = 0; edit < edits; ++edit) {
        const int row = 1 + static_cast<int>(random() % screen::kRows);
        const int column = 1 + static_cast<int>(random() % screen::kColumns);
        const int length = 1 + static_cast<int>(random() % 12);
        const std::uint8_t attribute = pick(attributes);
        for (int col = column; col < column + length && col <= screen::kColumns; ++col) {
          grid.At(row, col) = {pick(glyphs), attribute};
        }
      }
      const std::string bytes = wired.Show(grid);
      ASSERT_TRUE(wired.Clean()) << "frame " << frame;
      ASSERT_TRUE(Shows(wired.model, grid)) << "frame " << frame;
      if (!whole) continue;
      // The renderer chooses run by run, so now and then it pays a byte more than the count
      // of one move per run; within a few percent of it, always.
      const double perfect = static_cast<double>(PlainDiffBytes(before, grid, true));
      // 5% of the plain diff, plus the sync marks, is the room allowed for choices that cost a
      // byte more.
      EXPECT_LE(static_cast<double>(bytes.size()), 1.05 * perfect + kSyncBytes)
          << "frame " << frame;
    }
  }
}

// X at 10,5 and Y just after the gap: one accented letter costs 2 UTF-8 bytes against 3 for ESC [
// C, two cost 4 against the 4 of ESC [ 2 C and then the move is taken, and a letter in colour 2
// would need an SGR into it and one back.
TEST(RendererFrame, AnUnchangedGapIsSentAgainOnlyWhenThatIsShorterThanAMove) {
  struct Case {
    const char* label;
    std::vector<Cell> gap;  // unchanged cells between two changed ones
    std::string_view between;
  };
  const Case cases[] = {
      {"one accented letter: two bytes against three", {{0x82, 0x07}}, "\xC3\xA9"},
      {"two accented letters: a move is as short", {{0x82, 0x07}, {0x82, 0x07}}, "\x1b[2C"},
      {"a letter in another colour needs two SGRs", {{'a', 0x02}}, "\x1b[C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Blanks in 0x07 everywhere, so the pen around the gap stays the same unless a case says
    // otherwise.
    CellGrid before = Filled({' ', 0x07});
    for (std::size_t i = 0; i < c.gap.size(); ++i)
      before.At(10, 6 + static_cast<int>(i)) = c.gap[i];
    CellGrid after = before;
    after.At(10, 5) = {'X', 0x07};
    after.At(10, 6 + static_cast<int>(c.gap.size())) = {'Y', 0x07};
    Wired wired(true, 25, 80);
    wired.Show(before);
    const std::string bytes = wired.Show(after);
    EXPECT_TRUE(wired.Clean());
    EXPECT_TRUE(Shows(wired.model, after));
    // The bytes between X and Y must be exactly the case's `between`, either the gap sent again or
    // the cursor move.
    EXPECT_NE(bytes.find("X" + std::string(c.between) + "Y"), std::string::npos) << bytes;
  }
}

// The block and shade codes are the glyphs whose drawing may leave pixels in neighbouring cells on
// the model.
bool BlockOrShade(std::uint8_t glyph) {
  return glyph == 0xB0 || glyph == 0xB1 || glyph == 0xB2 || (glyph >= 0xDB && glyph <= 0xDF);
}

// Whether every cell of the model that may hold stray pixels lies next to a block or shade glyph
// `grid` still shows.
testing::AssertionResult NoStrayPixels(const AnsiModel& model, const CellGrid& grid) {
  // A cell the model marks as smudged passes only when a block or shade glyph still lies within
  // one row and one column of it; the neighbourhood is cut to the shown area.
  for (int row = 1; row <= ShownRows(model); ++row) {
    for (int column = 1; column <= model.Columns(); ++column) {
      if (!model.Smudged(row, column)) continue;
      bool explained = false;
      for (int r = std::max(row - 1, 1); r <= std::min(row + 1, ShownRows(model)); ++r) {
        for (int c = std::max(column - 1, 1); c <= std::min(column + 1, ShownColumns(model)); ++c) {
          explained |= BlockOrShade(grid.At(r, c).glyph);
        }
      }
      if (!explained) {
        return testing::AssertionFailure() << "stray pixels left at " << row << "," << column;
      }
    }
  }
  return testing::AssertionSuccess();
}

// A title of banner letters in block and shade glyphs over a bar that stays, then a menu.
CellGrid Title() {
  // Rows 4 to 8 repeat the 14-entry banner from column 6 to 74, indexed by column + row, so each
  // row is the one above shifted by one.
  CellGrid grid = Filled({' ', 0x17});
  static constexpr std::string_view kBanner = "\xDB\xDB\xB2 \xB1\xB0\xDB  \xDF\xDC\xDD\xDE ";
  for (int row = 4; row <= 8; ++row) {
    for (int column = 6; column <= 74; ++column) {
      grid.At(row, column) = {static_cast<std::uint8_t>(
                                  kBanner[static_cast<std::size_t>(column + row) % kBanner.size()]),
                              0x1E};
    }
  }
  // The bar in row 20 is the same in Title and Menu, so going from one to the other leaves it
  // unchanged.
  Write(grid, 20, 1, std::string(80, '\xB1'), 0x13);
  return grid;
}

// Most banner cells become blanks, which is where stray pixels could remain; 7,10 keeps a shade
// inside the old banner rows.
CellGrid Menu() {
  CellGrid grid = Filled({' ', 0x17});
  Write(grid, 3, 30, "\xC9" + std::string(18, '\xCD') + "\xBB", 0x1F);
  Write(grid, 5, 32, "1. Editorial", 0x1F);
  Write(grid, 6, 32, "2. Nunca m\xA0s", 0x1F);
  Write(grid, 7, 10, "\xB0", 0x1E);  // a shade that stays in a banner row
  Write(grid, 20, 1, std::string(80, '\xB1'), 0x13);
  return grid;
}

// Title then Menu turns blocks into blanks, and Title then Page brings them back and blanks them
// again, so leftover pixels are checked in both directions.
TEST(RendererFrame, BlockAndShadeGlyphsTurnedBlankLeaveNoStrayPixels) {
  struct Case {
    const char* label;
    int rows;
    int columns;
  };
  const Case cases[] = {{"80 x 25", 25, 80}, {"wider and taller", 30, 100}, {"smaller", 20, 70}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Wired wired(true, c.rows, c.columns);
    wired.Show(Title());
    wired.Show(Menu());
    EXPECT_TRUE(wired.Clean());
    EXPECT_TRUE(Shows(wired.model, Menu()));
    EXPECT_TRUE(RestIsBlank(wired.model));
    EXPECT_TRUE(NoStrayPixels(wired.model, Menu()));
    // Back to the title and on to a page: the shades come and go again.
    wired.Show(Title());
    wired.Show(Page(1));
    EXPECT_TRUE(wired.Clean());
    EXPECT_TRUE(Shows(wired.model, Page(1)));
    EXPECT_TRUE(NoStrayPixels(wired.model, Page(1)));
  }
}

TEST(RendererFrame, NothingVisibleChangedSendsNothing) {
  struct Case {
    const char* label;
    Cell before;
    Cell after;
  };
  // Blanks differ only in foreground or blink: 0x17 and 0x14 both have background 1, and so do
  // 0x10 and 0x9A, so nothing visible changes.
  const Case cases[] = {
      {"same cells", {'A', 0x1E}, {'A', 0x1E}},
      {"NUL and space", {0x00, 0x17}, {0x20, 0x14}},
      {"space and 255", {0x20, 0x10}, {0xFF, 0x9A}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Renderer renderer(true, 25, 80);
    std::string out;
    renderer.Frame(Filled(c.before), out);
    // The first frame's output is dropped, so only the second frame's bytes are checked.
    out.clear();
    renderer.Frame(Filled(c.after), out);
    EXPECT_EQ(out, "");
    EXPECT_EQ(PlainDiffBytes(Filled(c.before), Filled(c.after), true), 0u);
  }
}

TEST(RendererFrame, FirstFrameFillsTerminalsOfAnySize) {
  struct Case {
    const char* label;
    int rows;
    int columns;
  };
  // From a single cell up to wider than 80 columns, taller than 25 rows, or both, so the picture
  // can be cut or padded with blanks.
  const Case cases[] = {
      {"exact", 25, 80},
      {"wider and taller", 30, 100},
      {"smaller", 20, 70},
      {"one row short", 24, 80},
      {"narrow and tall", 40, 60},
      {"wide and short", 10, 120},
      {"one column short", 25, 79},
      {"a single row", 1, 40},
      {"a single cell", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Wired wired(true, c.rows, c.columns);
    wired.Show(Page(1));
    EXPECT_TRUE(wired.Clean());
    EXPECT_TRUE(Shows(wired.model, Page(1)));
    // Only checked after the first frame; the second must then keep the rest blank as it updates
    // the picture.
    EXPECT_TRUE(RestIsBlank(wired.model));
    wired.Show(Page(2));
    EXPECT_TRUE(wired.Clean());
    EXPECT_TRUE(Shows(wired.model, Page(2)));
  }
}

TEST(RendererFrame, TooSmallTerminalShowsANoticeOnItsLastRow) {
  struct Case {
    const char* label;
    bool utf8;
    int rows;
    int columns;
    std::string_view text;  // code page 437
  };
  // The text follows columns by rows of the terminal (80x24 for 24 rows and 80 columns); cut to 22
  // columns, it keeps 21 characters, so the last column stays unused and without reverse.
  const Case cases[] = {
      {"UTF-8", true, 20, 70,
       "Ampl\xA1"
       "a la ventana a 80x25 (ahora mide 70x20)"},
      {"ASCII only", false, 24, 80, "Amplia la ventana a 80x25 (ahora mide 80x24)"},
      {"cut to the width", true, 12, 22,
       "Ampl\xA1"
       "a la ventana a 8"},
      {"below the picture", true, 30, 60,
       "Ampl\xA1"
       "a la ventana a 80x25 (ahora mide 60x30)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Wired wired(c.utf8, c.rows, c.columns);
    // The notice stays put while pages change under it.
    for (int page : {1, 2}) {
      wired.Show(Page(page));
      EXPECT_TRUE(wired.Clean());
      // The last row holds the notice after both the first frame and the update, so a page flip
      // does not overwrite it.
      EXPECT_EQ(wired.model.RowText(c.rows), c.text);
      // Printing in the bottom-right cell is avoided entirely, which keeps the terminal from
      // scrolling.
      EXPECT_EQ(wired.model.BottomRightPrints(), 0);
      EXPECT_TRUE(wired.model.At(c.rows, 1).reverse);
      EXPECT_FALSE(wired.model.At(c.rows, c.columns).reverse);
    }
  }
}

TEST(RendererFrame, RepaintsEverythingAfterInvalidateOrResize) {
  Wired wired(true, 20, 70);
  wired.Show(Page(1));

  // The window grew back: the terminal's contents are unknown.
  wired.renderer.Resize(25, 80);
  // A fresh model holds no trace of the earlier frame, so only a full repaint can make Shows pass.
  wired.model = AnsiModel(25, 80);
  wired.Show(Page(1));
  EXPECT_TRUE(wired.Clean());
  EXPECT_TRUE(Shows(wired.model, Page(1)));

  // Back from a suspension: same size, unknown contents.
  wired.renderer.Invalidate();
  // Invalidate with the same size must also repaint everything, since the old diff base no longer
  // matches the terminal.
  wired.model = AnsiModel(25, 80);
  wired.Show(Page(1));
  EXPECT_TRUE(wired.Clean());
  EXPECT_TRUE(Shows(wired.model, Page(1)));
}

TEST(RendererFrame, AsciiLocaleGetsOnlyAsciiStandIns) {
  CellGrid grid = Filled({' ', 0x07});
  // All 256 codes laid out 64 per row across rows 1 to 4.
  for (int code = 0; code < 256; ++code)
    grid.At(1 + code / 64, 1 + code % 64) = {std::uint8_t(code), 0x1F};
  Wired wired(false, 25, 80);
  const std::string bytes = wired.Show(grid);
  EXPECT_TRUE(wired.Clean());
  EXPECT_TRUE(Shows(wired.model, grid, false));
  // Rules out NUL bytes and, where char is signed, every byte with the high bit set.
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) { return c > 0; }));
}

// Without SetSynchronized, no marks are sent, so the bound has no allowance for them.
TEST(RendererFrame, PageFlipStaysWithinFivePercentOfThePlainDiff) {
  Renderer renderer(true, 25, 80);
  std::string out;
  renderer.Frame(Page(1), out);
  for (int page = 2; page <= 6; ++page) {
    SCOPED_TRACE(page);
    out.clear();
    renderer.Frame(Page(page), out);
    const auto perfect = static_cast<double>(PlainDiffBytes(Page(page - 1), Page(page), true));
    EXPECT_LE(static_cast<double>(out.size()), 1.05 * perfect);
  }
}

// The renderer is never set synchronized here; both a full repaint after Invalidate and an
// ordinary update must come out without mode marks.
TEST(RendererFrame, UntilTheTerminalKnowsTheModeNeitherFramesNorTheHandBackCarrySyncMarks) {
  Renderer renderer(true, 25, 80);
  for (const bool invalidate : {true, false}) {
    SCOPED_TRACE(invalidate ? "repaint" : "update");
    if (invalidate) renderer.Invalidate();
    std::string out;
    renderer.Frame(Page(invalidate ? 1 : 2), out);
    EXPECT_FALSE(out.empty());
    EXPECT_EQ(out.find("\x1b[?2026"), std::string::npos);
  }
  // A terminal without the mode may complain of every end of an update it never saw begin.
  std::string out;
  // Finish, too, must not send an end mark for an update that was never begun.
  renderer.Finish(25, 1, out);
  EXPECT_EQ(out.find("\x1b[?2026"), std::string::npos);
}

TEST(RendererFinish, LeavesTheCursorShownAtTheModelCursorInDefaultColours) {
  struct Case {
    const char* label;
    int rows;
    int columns;
    int cursor_row;
    int cursor_column;
    int want_row;
    int want_column;
  };
  // Column 81 is just past the last column and is clamped to 80, then to the terminal's size when
  // that is smaller; a wider terminal still stops at 80.
  const Case cases[] = {
      {"inside", 25, 80, 12, 7, 12, 7},
      {"just past the last column", 25, 80, 25, 81, 25, 80},
      {"clipped to a small terminal", 20, 70, 25, 81, 20, 70},
      {"wider terminal keeps column 80", 30, 100, 3, 81, 3, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Wired wired(true, c.rows, c.columns);
    // The cursor is hidden first, so a visible cursor afterwards can only come from Finish.
    wired.model.Feed(Renderer::HideCursor());
    wired.Show(Page(1));
    std::string out;
    wired.renderer.Finish(c.cursor_row, c.cursor_column, out);
    wired.model.Feed(out);
    EXPECT_TRUE(wired.model.Errors().empty());
    EXPECT_FALSE(wired.model.InSync());
    EXPECT_TRUE(wired.model.PenIsDefault());
    EXPECT_TRUE(wired.model.CursorVisible());
    EXPECT_EQ(wired.model.CursorRow(), c.want_row);
    EXPECT_EQ(wired.model.CursorColumn(), c.want_column);
  }
}

}  // namespace
}  // namespace tarbelo::terminal
