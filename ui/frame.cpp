/*
 * Draws boxes from one line builder: a top edge, one blank side line repeated for the inner rows,
 * and a bottom edge. The lines take whatever colours are in use, so the two ready-made frames set
 * theirs before drawing.
 */
#include "ui/frame.h"

#include <string>

#include "ui/console.h"

namespace kv {

namespace {

constexpr char kTopLeft = char(201);
constexpr char kTopRight = char(187);
constexpr char kBottomLeft = char(200);
constexpr char kBottomRight = char(188);
constexpr char kHorizontal = char(205);
constexpr char kVertical = char(186);

std::string frame_line(char left, char fill, char right, int inner_cols) {
  std::string line(1, left);
  line.append(std::size_t(inner_cols), fill);
  line += right;
  return line;
}

void write_frame_line(Console& console, int row, int col, const std::string& line) {
  console.move(row, col);
  console.write_line(line);
}

constexpr ScreenText kBanner{4, 24, " KESTRAVIA version 4.5 "};

}  // namespace

void draw_frame(Console& console, int row, int col, int inner_rows, int inner_cols) {
  // A negative size draws nothing, while zero inner rows still give the two edges.
  if (inner_cols < 0 || inner_rows < 0) return;
  write_frame_line(console, row, col, frame_line(kTopLeft, kHorizontal, kTopRight, inner_cols));
  const std::string side = frame_line(kVertical, ' ', kVertical, inner_cols);
  for (int i = 1; i <= inner_rows; ++i) write_frame_line(console, row + i, col, side);
  write_frame_line(console, row + inner_rows + 1, col,
                   frame_line(kBottomLeft, kHorizontal, kBottomRight, inner_cols));
}

void draw_main_frame(Console& console) {
  console.use(palette::grey_on_blue);
  // The edges add two rows to the inner 18: the bottom one lands on 4 + 18 + 1 = 23.
  draw_frame(console, 4, 10, 18, 60);
  // Drawn after the frame because it lies over the top edge.
  console.at(palette::white_on_blue, kBanner);
}

void draw_title_box(Console& console, const Scheme& colours) {
  console.use(colours);
  draw_frame(console, 7, 24, 1, 30);
}

}  // namespace kv
