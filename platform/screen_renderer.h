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

  // The terminal erases in the current background (bce): a row's blank end
  // may go out as an erase to the end of the line.
  void set_erase_in_colour(bool erases) { erase_in_colour_ = erases; }
  // The terminal repeats the character before by REP (CSI n b): a run of
  // cells that go out alike is one glyph and a repeat.
  void set_repeats(bool repeats) { repeats_ = repeats; }

  // Bytes that find out whether the terminal carries out REP, which many
  // that do not still accept: a glyph, one repeat of it and a request for
  // the cursor's position. Where the terminal shows two cells alike (after a
  // program switch) it draws them as they are; otherwise it draws on row 2,
  // which the next frame draws anew. Nothing is repeated until the answer
  // shows that REP works.
  std::string repeat_probe();
  // The terminal's answer to a position request: the cursor stood at `row`, `col`.
  void position_reported(int row, int col);

  // Grey on black in this renderer's colours, for what is drawn outside the grid.
  std::string plain_colours() const;

 private:
  // How a cell goes out: its glyph and its colours as ids 0-15 of this
  // renderer's colour codes (the ANSI colours, or the PC colours in the
  // 256-colour and 24-bit forms).
  struct Look {
    uint8_t ch = ' ';     // the character whose glyph goes out
    uint8_t glyph = ' ';  // which glyph that is: characters of one glyph have one
    uint8_t fg = 0;
    uint8_t bg = 0;
    bool line_drawing = false;
    // Without UTF-8, a full block drawn as a space on its colour: fg only after a reset.
    bool any_fg = false;
    bool any_bold = false;  // a blank: bold or not, it looks the same
    bool bold = false, blink = false;
    bool own_bold = false;  // the bold it has as itself (a blank too)
    // Goes out alike: the same glyph in the same colours.
    bool operator==(const Look& o) const {
      return glyph == o.glyph && fg == o.fg && bg == o.bg && line_drawing == o.line_drawing &&
             any_fg == o.any_fg && any_bold == o.any_bold && bold == o.bold && blink == o.blink;
    }
  };
  // A code page 437 character as it goes out.
  struct GlyphOut {
    std::string_view text;
    uint8_t glyph = ' ';  // see Look
    bool line_drawing = false;
    bool blank = false;
    bool no_bold = false;  // shades, lines and blocks: never bold
  };
  // A PC colour pair as it goes out.
  struct PairOut {
    uint8_t fg = 0, bg = 0;
    bool bold = false;  // bright text also bold (in the 16 colours)
  };
  // The SGR parameters of one colour.
  struct Code {
    std::array<char, 20> text{};
    uint8_t size = 0;
  };
  struct Pen {
    int fg = -1, bg = -1, bold = -1, blink = -1;  // -1: unknown
    bool line_drawing = false;    // the line-drawing set is in G0 (set where it is sent)
    void take(const Look& look);  // the colours after drawing `look`
    bool needs_reset(const Look& look) const;  // SGR 0 first: something is unknown
    bool right_for(const Look& look) const;    // drawing `look` needs no change
  };

  // `exact`: a blank in its own foreground too (under the cursor).
  Look look(const Cell& c, bool exact = false) const;
  // Cells look the same when they go out as the same glyph in the same
  // colours. Every cell keeps its own foreground, blanks too, so that the
  // terminal holds the screen's colours; only bold does not matter on a blank
  // (but under a visible cursor, which many terminals draw in the cell's
  // foreground), and without UTF-8 a full block drawn as a space shows only
  // its background.
  bool looks_same(const Cell& a, const Cell& b) const { return a == b || looks_alike(a, b); }
  bool looks_alike(const Cell& a, const Cell& b) const;  // looks_same for cells that differ
  bool row_unchanged(const ScreenImage& image, int row) const;
  // Two cells side by side that the terminal shows alike in a one-byte
  // glyph, as the shadow knows them, if there are.
  bool find_probe_cells(int& row, int& col) const;
  bool needs_drawing(const ScreenImage& image, int row, int col) const;
  void erase_rest(const ScreenImage& image, int row, int col, std::string& out);
  void draw_row(const ScreenImage& image, int row, std::string& out);
  // After the cell at `col` went out: the cells to its right that go out the
  // same, as one REP where it costs less. Returns the last column written.
  int repeat_run(const ScreenImage& image, int row, int col, std::string& out);
  void put_cell(int row, int col, const Cell& c, bool exact, std::string& out);
  // A cell that goes out as `l`, just drawn with the pen, shows its own foreground and bold.
  bool pen_shows_own_colours(const Look& l) const;
  std::string_view text(const Look& l) const { return glyphs_[l.ch].text; }
  void move_to(int row, int col, std::string& out) {
    if (cur_row_ != row || cur_col_ != col) move_cursor(row, col, out);
  }
  void move_cursor(int row, int col, std::string& out);
  // Appends the SGR sequence that makes the pen right for `look` (nothing when it is).
  void pen_change(const Pen& pen, const Look& look, std::string& out) const;
  void change_pen(const Pen& pen, const Look& look, std::string& out) const;  // not right_for
  int bridge_cost(int row, int from, int to) const;
  void fg_code(int fg, std::string& out) const;
  void bg_code(int bg, std::string& out) const;
  void build_tables();
  void end_line_drawing(std::string& out);

  ColourDepth depth_;
  Charset charset_;
  std::array<GlyphOut, 256> glyphs_{};
  std::array<PairOut, 128> pairs_{};  // [bg << 4 | fg]
  std::array<Code, 16> fg_codes_{}, bg_codes_{};
  mutable std::string scratch_;  // for measuring what a sequence costs
  bool erase_in_colour_ = false;
  bool repeats_ = false;
  int probe_row_ = 0, probe_col_ = 0;  // where the last probe drew its glyph
  TerminalShadow shadow_;
  // The terminal's cell has the shadow cell's own foreground and bold (a
  // blank in the other bold looks the same, except under the cursor).
  std::array<std::array<bool, kCols>, kRows> exact_fg_{};
  Pen pen_;
  int cur_row_ = 0, cur_col_ = 0;  // 0: unknown
  int cursor_shown_ = -1;          // -1: unknown
  bool clear_first_ = true;
  std::string pending_;
  std::size_t scroll_end_ = std::string::npos;  // pending_ ends with this scroll
  int scroll_top_ = 0, scroll_bottom_ = 0;
};

}  // namespace kv
