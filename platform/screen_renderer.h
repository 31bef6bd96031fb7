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

// What the terminal's character set is: UTF-8, or anything else (then
// nothing above 0x7F is sent).
enum class Charset { utf8, ascii };

class ScreenRenderer {
 public:
  explicit ScreenRenderer(ColourDepth depth = ColourDepth::ansi16, Charset charset = Charset::utf8);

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
  // How a cell goes out: its glyph and the colours in the terminal's terms
  // (ANSI 0-15, a 256-colour entry or 0xRRGGBB, as the depth has them).
  struct Look {
    std::string_view glyph;
    bool line_drawing = false;
    int fg = -1;  // -1: any (a space that shows only its background)
    int bg = 0;
    bool bold = false, blink = false;
  };
  struct Pen {
    int fg = -1, bg = -1, bold = -1, blink = -1;  // -1: unknown
    bool line_drawing = false;                    // the line-drawing set is in use
    void take(const Look& look);                  // the pen after drawing `look`
  };

  Look look(const Cell& c) const;
  void draw_row(const ScreenImage& image, int row, std::string& out);
  void put_cell(const Cell& c, std::string& out);
  void move_to(int row, int col, std::string& out);
  std::string pen_change(const Pen& pen, const Look& look) const;
  int bridge_cost(int row, int from, int to) const;
  void fg_code(int fg, std::string& out) const;
  void bg_code(int bg, std::string& out) const;
  void end_line_drawing(std::string& out);

  ColourDepth depth_;
  Charset charset_;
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
