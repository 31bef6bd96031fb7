/*
 * Draws frames over a screen filled with dots and checks which cells changed, what they hold and
 * where the cursor ends. The fixture fills the screen in one colour pair and then selects another
 * for the drawing, so a touched cell differs from the background in character and colour.
 */
#include "ui/frame.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scripted_host.h"
#include "ui/console.h"

namespace kv {
namespace {

using test::ScriptedHost;

class FrameTest : public ::testing::Test {
 protected:
  FrameTest() {
    // A screen of dots in 7 on 0 shows every cell the frame touches.
    console.set_colours({7, 0});
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c) console.put_cell(r, c, Cell{'.', 7, 0, false});
    console.set_colours({14, 1});
  }
  bool touched(int r, int c) const { return console.cell(r, c) != Cell{'.', 7, 0, false}; }

  ScriptedHost host;
  Console console{host};
};

TEST_F(FrameTest, CoversItsRowsAndColumnsOnly) {
  // Sizes are those of the inside: 18 rows below row 4 put the bottom edge on row 23, and 60
  // columns right of column 10 put the right edge in column 71.
  draw_frame(console, 4, 10, 18, 60);
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c)
      EXPECT_EQ(touched(r, c), r >= 4 && r <= 23 && c >= 10 && c <= 71) << r << "," << c;

  struct Expect {
    int row, col;
    uint8_t ch;
  };
  const Expect cells[] = {{4, 10, 201},  {4, 11, 205},  {4, 70, 205},  {4, 71, 187},
                          {5, 10, 186},  {5, 11, ' '},  {22, 70, ' '}, {22, 71, 186},
                          {23, 10, 200}, {23, 40, 205}, {23, 71, 188}};
  for (const Expect& e : cells) {
    EXPECT_EQ(console.cell(e.row, e.col), (Cell{e.ch, 14, 1, false})) << e.row << "," << e.col;
  }
  EXPECT_EQ(console.row(), 24);
  EXPECT_EQ(console.col(), 1);
}

TEST_F(FrameTest, FullWidthFrameOnRow24NeitherSkipsRowsNorScrolls) {
  // With 78 inside, each line fills all 80 columns, so reaching the end of a row and moving to the
  // next must count as one step down.
  draw_frame(console, 20, 1, 3, 78);
  EXPECT_EQ(host.scrolls, 0);
  EXPECT_EQ(console.cell(1, 1).ch, '.');
  EXPECT_EQ(console.row_text(20), char(201) + std::string(78, char(205)) + char(187));
  for (int r = 21; r <= 23; ++r)
    EXPECT_EQ(console.row_text(r), char(186) + std::string(78, ' ') + char(186));
  EXPECT_EQ(console.row_text(24), char(200) + std::string(78, char(205)) + char(188));
  EXPECT_EQ(console.row_text(25), std::string(80, '.'));
  EXPECT_EQ(console.row(), 25);
  EXPECT_EQ(console.col(), 1);
}

}  // namespace
}  // namespace kv
