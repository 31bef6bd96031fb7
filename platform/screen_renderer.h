#pragma once
// Turns screen images into the terminal output that shows them, sending only
// what changed: it keeps a shadow of what the terminal shows, skips unchanged
// rows, moves the cursor only across gaps and changes colours only when they
// change. Region scrolls are mirrored with the terminal's scrolling region.
// Pure logic: images in, bytes out.

#include <array>
#include <memory>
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
  // The probe, queued for the next frame (or take_pending).
  void queue_repeat_probe() {
    if (in_place_) in_place_->queue_repeat_probe();
    pending_ += repeat_probe();
    scroll_end_ = std::string::npos;
  }
  // The terminal's answer to a position request: the cursor stood at `row`, `col`.
  void position_reported(int row, int col);

  // Grey on black in this renderer's colours, for what is drawn outside the grid.
  std::string plain_colours() const;

 private:
  std::string render(const ScreenImage& image);
  // How a cell goes out: its glyph and its colours as ids 0-15 of this
  // renderer's colour codes (the ANSI colours, or the PC colours in the
  // 256-colour and 24-bit forms), packed in one word, as it is asked for
  // each cell drawn.
  class Look {
   public:
    static constexpr uint32_t kLineDrawing = 1u << 24;
    // Without UTF-8, a full block drawn as a space on its colour: fg only after a reset.
    static constexpr uint32_t kAnyFg = 1u << 25;
    static constexpr uint32_t kAnyBold = 1u << 26;  // a blank: bold or not, it looks the same
    static constexpr uint32_t kBold = 1u << 27;
    static constexpr uint32_t kBlink = 1u << 28;
    static constexpr uint32_t kOwnBold = 1u << 29;  // the bold it has as itself (a blank too)
    // Of the character, not of how it goes out: a blank; a shade, line or block (never bold).
    static constexpr uint32_t kBlank = 1u << 30;
    static constexpr uint32_t kNoBold = 1u << 31;

    uint32_t bits = 0;
    uint8_t ch() const { return uint8_t(bits); }  // the character whose glyph goes out
    // Which glyph that is: characters of one glyph have one.
    uint8_t glyph() const { return uint8_t(bits >> 8); }
    uint8_t fg() const { return (bits >> 16) & 15; }
    uint8_t bg() const { return (bits >> 20) & 15; }
    bool line_drawing() const { return bits & kLineDrawing; }
    bool any_fg() const { return bits & kAnyFg; }
    bool any_bold() const { return bits & kAnyBold; }
    bool bold() const { return bits & kBold; }
    bool blink() const { return bits & kBlink; }
    bool own_bold() const { return bits & kOwnBold; }
    // Goes out alike: the same glyph in the same colours.
    bool operator==(const Look& o) const {
      return ((bits ^ o.bits) & ~(0xFFu | kOwnBold | kBlank | kNoBold)) == 0;
    }
  };
  // A code page 437 character as it goes out.
  struct GlyphOut {
    std::string_view text;
    uint32_t look = 0;  // its part of a Look: ch, glyph, line drawing, blank, no bold
  };
  // The SGR parameters of one colour.
  struct Code {
    std::array<char, 20> text{};
    uint8_t size = 0;
  };
  struct Pen {
    int fg = -1, bg = -1, bold = -1, blink = -1;  // -1: unknown
    bool known = false;                           // all four, and then
    uint32_t bits = 0;                            // as the bits of a Look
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
  static bool looks_alike(Look shown, Look want);        // of a cell not under the cursor
  bool row_unchanged(const ScreenImage& image, int row) const;
  // Two cells side by side that the terminal shows alike in a one-byte
  // glyph, as the shadow knows them, if there are.
  bool find_probe_cells(int& row, int& col) const;
  bool needs_drawing(const ScreenImage& image, int row, int col) const;
  // The terminal shows `want`, which goes out as `l` (under the cursor: in
  // its own colours), at row, col already.
  bool shows_already(int row, int col, const Cell& want, Look l, bool cursor) const;
  // An erase to the end of the row from `col` (0: none), leaving `blank`.
  struct Erase {
    int col = 0;
    Cell blank;
  };
  // The erase in the colours of the row's end that pays, and one from
  // elsewhere or in other colours that may pay more.
  struct Erases {
    Erase plain, other;
  };
  Erases erases(const ScreenImage& image, int row) const;
  void erase_from(int row, const Erase& e, std::string& out);
  // What drawing a row changes, to try more than one way.
  struct RowState {
    std::array<Cell, kCols> cells;
    std::array<bool, kCols> known, exact_fg;
    Pen pen;
    int cur_row, cur_col;
  };
  RowState row_state(int row) const;
  void restore(int row, const RowState& s);
  void draw_row(const ScreenImage& image, int row, std::string& out);
  void draw_row(const ScreenImage& image, int row, const Erase& erase, std::string& out);
  // After the cell at `col` went out: the cells to its right that go out the
  // same, as one REP where it costs less, short of column `stop` (0: to the
  // row's end). Returns the last column written.
  int repeat_run(const ScreenImage& image, int row, int col, int stop, std::string& out);
  void put_cell(int row, int col, const Cell& c, bool exact, std::string& out);
  void put_look(int row, int col, Look l, uint8_t ch, std::string& out);  // of character `ch`
  // A cell that goes out as `l`, just drawn with the pen, shows its own foreground and bold.
  bool pen_shows_own_colours(const Look& l) const;
  std::string_view text(const Look& l) const { return glyphs_[l.ch()].text; }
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
  std::array<uint32_t, 256> glyph_looks_{};  // glyphs_[ch].look, close together
  // How each PC colour pair goes out, [bg << 4 | fg]: its part of a Look (fg, bg, bold).
  std::array<uint32_t, 128> pair_looks_{};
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
  // Rows scrolled since the last frame, and the renderer as it was before
  // the first of them, which overwrites the rows in place instead.
  int scrolls_since_frame_ = 0;
  std::shared_ptr<ScreenRenderer> in_place_;
  std::size_t scroll_end_ = std::string::npos;  // pending_ ends with this scroll
  int scroll_top_ = 0, scroll_bottom_ = 0;
};

}  // namespace kv
