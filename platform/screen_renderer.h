#pragma once
// Turns screen images into the terminal output that shows them, sending only
// what changed: it keeps a shadow of what the terminal shows, skips unchanged
// rows, moves the cursor only across gaps and changes colours only when they
// change. Region scrolls are mirrored with the terminal's scrolling region.
// Pure logic: images in, bytes out.

#include <array>
#include <string>

#include "platform/host.h"
#include "platform/terminal_colours.h"

namespace kv {

// What the terminal shows; cells not known may show anything.
struct TerminalShadow {
  std::array<std::array<Cell, kCols>, kRows> cells{};
  std::array<std::array<bool, kCols>, kRows> known{};
  bool operator==(const TerminalShadow&) const = default;
};

// Cells look the same only when character and colours are the same: blanks
// keep their own foreground too, so the terminal holds every cell's colours
// exactly as the screen has them.
bool looks_same(const Cell& a, const Cell& b);

class ScreenRenderer {
 public:
  explicit ScreenRenderer(ColourDepth depth = ColourDepth::ansi16);

  // The output that shows `image`, after everything queued since the last frame.
  std::string frame(const ScreenImage& image);
  // Rows top..bottom moved up one row (see Host::scrolled); queued for the next frame.
  void scrolled(int top, int bottom);
  void bell();
  // What was queued (scrolls, bells) without a frame.
  std::string take_pending();

  // The terminal shows something unknown: the next frame clears the screen
  // and paints every cell. Queued scrolls are dropped, bells kept.
  void invalidate();
  // Continue on a terminal that shows `shadow`, in unknown colours, cursor
  // position and cursor visibility (another program drew it).
  void prime(const TerminalShadow& shadow);
  const TerminalShadow& shadow() const { return shadow_; }

  // Grey on black in this renderer's colours, for what is drawn outside the grid.
  std::string plain_colours() const;

 private:
  struct Pen {
    int fg = -1, bg = -1, blink = -1;  // -1: unknown
    void take(const Cell& c);          // the pen after drawing c
  };

  void draw_row(const ScreenImage& image, int row, std::string& out);
  void put_cell(const Cell& c, std::string& out);
  void move_to(int row, int col, std::string& out);
  std::string pen_change(const Pen& pen, const Cell& c) const;
  int bridge_cost(int row, int from, int to) const;
  void fg_code(int fg, std::string& out) const;
  void bg_code(int bg, std::string& out) const;

  ColourDepth depth_;
  TerminalShadow shadow_;
  Pen pen_;
  int cur_row_ = 0, cur_col_ = 0;  // 0: unknown
  int cursor_shown_ = -1;          // -1: unknown
  bool clear_first_ = true;
  std::string pending_;
  std::size_t scroll_end_ = std::string::npos;  // pending_ ends with this scroll
  int scroll_top_ = 0, scroll_bottom_ = 0;
};

}  // namespace kv
