#include "platform/screen_renderer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/cp437.h"

namespace kv {

namespace {

constexpr uint8_t kFullBlock = 219;

// The PC symbols may be drawn wider than one cell by some fonts and terminals,
// so the cursor position after them is not trusted.
bool uncertain_width(uint8_t ch) {
  return (ch >= 1 && ch < 32) || ch == 127;
}

void number(int v, std::string& out) {
  char digits[12];
  int n = 0;
  unsigned u = unsigned(v);
  do {
    digits[n++] = char('0' + u % 10);
    u /= 10;
  } while (u != 0);
  while (n > 0) out += digits[--n];
}

int digits(int v) {
  return v < 10 ? 1 : v < 100 ? 2 : v < 1000 ? 3 : 4;
}

void rgb(uint32_t c, std::string& out) {
  out += ";2;";
  number(int(c >> 16), out);
  out += ';';
  number(int((c >> 8) & 0xFF), out);
  out += ';';
  number(int(c & 0xFF), out);
}

// Every ASCII character, for glyphs of one byte.
constexpr std::array<char, 128> kAscii = [] {
  std::array<char, 128> a{};
  for (int i = 0; i < 128; ++i) a[std::size_t(i)] = char(i);
  return a;
}();

constexpr std::string_view kDesignateLineDrawing = "\x1b(0";
constexpr std::string_view kDesignateAscii = "\x1b(B";

bool blank(uint8_t ch) {
  return ch == ' ' || ch == 0 || ch == 255;
}

// The column of the visible cursor in `row`; 0 when it is not there.
int cursor_column(const ScreenImage& image, int row) {
  return image.cursor_visible && std::clamp(image.cursor_row, 1, kRows) == row
             ? std::clamp(image.cursor_col, 1, kCols)
             : 0;
}

bool under_cursor(const ScreenImage& image, int row, int col) {
  return image.cursor_visible && std::clamp(image.cursor_row, 1, kRows) == row &&
         std::clamp(image.cursor_col, 1, kCols) == col;
}

}  // namespace

ScreenRenderer::ScreenRenderer(ColourDepth depth, Charset charset)
    : depth_(depth), charset_(charset) {
  build_tables();
}

// How each character and each colour pair goes out, and the colour codes:
// the one place where the colour depth and the character set decide.
void ScreenRenderer::build_tables() {
  for (int ch = 0; ch < 256; ++ch) {
    GlyphOut& g = glyphs_[std::size_t(ch)];
    const bool is_blank = blank(uint8_t(ch));
    uint32_t glyph = is_blank ? uint32_t(' ') : uint32_t(ch);
    g.look = uint32_t(ch) | (is_blank ? Look::kBlank : 0);
    if (charset_ == Charset::utf8) {
      g.text = cp437_to_utf8(uint8_t(ch));
    } else {
      const AsciiGlyph a = cp437_to_ascii(uint8_t(ch));
      g.text = std::string_view(&kAscii[uint8_t(a.ch) & 0x7F], 1);
      glyph = uint32_t((a.ch & 0x7F) | (a.line_drawing ? 0x80 : 0));
      if (a.line_drawing) g.look |= Look::kLineDrawing;
    }
    g.look |= glyph << 8;
    // Not the shades, lines and blocks: xterm draws them bold one pixel
    // wider, into the next cell.
    if (ch >= 176 && ch <= 223) g.look |= Look::kNoBold;
    glyph_looks_[std::size_t(ch)] = g.look;
  }
  for (int i = 0; i < 128; ++i) {
    const int fg = i & 15, bg = i >> 4;
    uint32_t& p = pair_looks_[std::size_t(i)];
    if (depth_ == ColourDepth::ansi16) {
      const AnsiPair a = ansi16_pair(fg, bg);
      p = uint32_t(a.fg) << 16 | uint32_t(a.bg) << 20;
      // Bright text also bold, so that it shows as on the PC where the bright
      // and plain shades are close.
      if (fg >= 8) p |= Look::kBold | Look::kOwnBold;
    } else {
      p = uint32_t(fg) << 16 | uint32_t(bg) << 20;
    }
  }
  for (int id = 0; id < 16; ++id) {
    std::string f, b;
    switch (depth_) {
      case ColourDepth::truecolor:
        f = "38";
        rgb(vga_rgb(id), f);
        b = "48";
        rgb(vga_rgb(id), b);
        break;
      case ColourDepth::palette256:
        f = "38;5;";
        number(palette256_index(id), f);
        b = "48;5;";
        number(palette256_index(id), b);
        break;
      case ColourDepth::ansi16:
        number(id < 8 ? 30 + id : 90 + id - 8, f);
        number(id < 8 ? 40 + id : 100 + id - 8, b);
        break;
    }
    for (auto [code, text] :
         {std::pair{&fg_codes_[std::size_t(id)], &f}, std::pair{&bg_codes_[std::size_t(id)], &b}}) {
      std::copy(text->begin(), text->end(), code->text.begin());
      code->size = uint8_t(text->size());
    }
  }
}

void ScreenRenderer::fg_code(int fg, std::string& out) const {
  const Code& c = fg_codes_[std::size_t(fg & 15)];
  out.append(c.text.data(), c.size);
}

void ScreenRenderer::bg_code(int bg, std::string& out) const {
  const Code& c = bg_codes_[std::size_t(bg & 15)];
  out.append(c.text.data(), c.size);
}

// Inline: it is asked for each cell drawn, and a look returned by value
// would go through memory.
[[gnu::always_inline]] inline ScreenRenderer::Look ScreenRenderer::look(const Cell& c,
                                                                        bool exact) const {
  Look l{glyph_looks_[c.ch] | pair_looks_[std::size_t((c.bg & 7) << 4 | (c.fg & 15))]};
  if (l.bits & Look::kNoBold) l.bits &= ~(Look::kBold | Look::kOwnBold);
  if (c.blink) l.bits |= Look::kBlink;
  // Without UTF-8 there is no block glyph: a full block is a space on its
  // colour (a blinking one blinks only as a glyph). With UTF-8 every code
  // page 437 character goes out as itself, so the terminal holds the text
  // the screen shows.
  if (c.ch == kFullBlock && !c.blink && charset_ == Charset::ascii) {
    const uint32_t fg = l.fg();
    l.bits = (l.bits & ~(0xFFFFu | 0xFu << 20 | Look::kLineDrawing)) | ' ' | ' ' << 8 | fg << 20 |
             Look::kAnyFg;
  } else if ((l.bits & Look::kBlank) && !exact) {
    // Bold shows nothing on a blank (but in the colour of a cursor over it).
    l.bits = (l.bits & ~Look::kBold) | Look::kAnyBold;
  }
  return l;
}

std::string ScreenRenderer::plain_colours() const {
  std::string s = "\x1b[0;";
  const Look grey = look(Cell{' ', 7, 0, false}, true);
  fg_code(grey.fg(), s);
  s += ';';
  bg_code(grey.bg(), s);
  return s + 'm';
}

[[gnu::always_inline]] inline bool ScreenRenderer::Pen::right_for(const Look& look) const {
  // The background and blinking always count, the foreground unless any
  // does, bold unless any does.
  constexpr uint32_t kFg = 0xFu << 16, kBg = 0xFu << 20;
  const uint32_t counts =
      kBg | Look::kBlink | (look.any_fg() ? 0 : kFg | (look.any_bold() ? 0 : Look::kBold));
  return known && ((bits ^ look.bits) & counts) == 0;
}

void ScreenRenderer::pen_change(const Pen& pen, const Look& look, std::string& out) const {
  if (pen.right_for(look)) return;
  change_pen(pen, look, out);
}

void ScreenRenderer::change_pen(const Pen& pen, const Look& look, std::string& out) const {
  const bool any_fg = look.any_fg();
  if (pen.needs_reset(look)) {
    out += "\x1b[0";  // the foreground too, so that it is known
    if (look.blink()) out += ";5";
    if (look.bold()) out += ";1";
    out += ';';
    fg_code(look.fg(), out);
    out += ';';
    bg_code(look.bg(), out);
    out += 'm';
    return;
  }
  const std::size_t start = out.size();
  auto sep = [&] { out += out.size() == start ? std::string_view("\x1b[") : ";"; };
  if (int(look.blink()) != pen.blink) {
    sep();
    out += look.blink() ? "5" : "25";
  }
  if (!any_fg && !look.any_bold() && int(look.bold()) != pen.bold) {
    sep();
    out += look.bold() ? "1" : "22";
  }
  if (!any_fg && look.fg() != pen.fg) {
    sep();
    fg_code(look.fg(), out);
  }
  if (look.bg() != pen.bg) {
    sep();
    bg_code(look.bg(), out);
  }
  if (out.size() != start) out += 'm';
}

[[gnu::always_inline]] inline bool ScreenRenderer::Pen::needs_reset(const Look& look) const {
  return bg < 0 || blink < 0 || (!look.any_fg() && (fg < 0 || (!look.any_bold() && bold < 0)));
}

[[gnu::always_inline]] inline void ScreenRenderer::Pen::take(const Look& look) {
  const bool reset = needs_reset(look);
  if (!look.any_fg() || reset) {  // set, or reset with the rest
    fg = look.fg();
    if (!look.any_bold() || reset) bold = look.bold();
  }
  bg = look.bg();
  blink = look.blink();
  known = fg >= 0 && bg >= 0 && bold >= 0 && blink >= 0;
  bits = uint32_t(fg & 15) << 16 | uint32_t(bg) << 20 | (bold == 1 ? Look::kBold : 0) |
         (blink == 1 ? Look::kBlink : 0);
}

[[gnu::always_inline]] inline bool ScreenRenderer::pen_shows_own_colours(const Look& l) const {
  // The pen's foreground and bold are the look's own (unknown ones never are).
  constexpr uint32_t kFgAndBold = 0xFu << 16 | Look::kBold;
  const uint32_t own = l.own_bold() ? l.bits | Look::kBold : l.bits & ~Look::kBold;
  return l.any_fg() || (pen_.known && ((pen_.bits ^ own) & kFgAndBold) == 0);
}

[[gnu::always_inline]] inline void ScreenRenderer::put_cell(int row, int col, const Cell& c,
                                                            bool exact, std::string& out) {
  put_look(row, col, look(c, exact), c.ch, out);
}

[[gnu::always_inline]] inline void ScreenRenderer::put_look(int row, int col, Look l, uint8_t ch,
                                                            std::string& out) {
  if (!pen_.right_for(l)) {
    change_pen(pen_, l, out);
    pen_.take(l);
  }
  if (l.line_drawing() != pen_.line_drawing) {
    out += l.line_drawing() ? kDesignateLineDrawing : kDesignateAscii;
    pen_.line_drawing = l.line_drawing();
  }
  const std::string_view t = text(l);
  if (t.size() == 1)
    out += t[0];
  else
    out.append(t.data(), t.size());
  exact_fg_[row - 1][col - 1] = pen_shows_own_colours(l);
  if (cur_col_ > 0) ++cur_col_;
  if (cur_col_ > kCols || (charset_ == Charset::utf8 && uncertain_width(ch))) cur_col_ = 0;
}

void ScreenRenderer::end_line_drawing(std::string& out) {
  if (!pen_.line_drawing) return;
  out += kDesignateAscii;
  pen_.line_drawing = false;
}

void ScreenRenderer::move_cursor(int row, int col, std::string& out) {
  out += "\x1b[";
  if (cur_row_ == row && cur_col_ > 0 && col > cur_col_) {
    if (col - cur_col_ > 1) number(col - cur_col_, out);
    out += 'C';
  } else {
    if (row != 1 || col != 1) number(row, out);
    if (col != 1) {
      out += ';';
      number(col, out);
    }
    out += 'H';
  }
  cur_row_ = row;
  cur_col_ = col;
}

// Bytes for rewriting the unchanged cells from..to-1 of a row (to step over
// them instead of moving), or -1 when they cannot be rewritten safely.
int ScreenRenderer::bridge_cost(int row, int from, int to) const {
  Pen pen = pen_;
  std::size_t cost = 0;
  for (int col = from; col < to; ++col) {
    const Cell& c = shadow_.cells[row - 1][col - 1];
    if (!shadow_.known[row - 1][col - 1] || (charset_ == Charset::utf8 && uncertain_width(c.ch)))
      return -1;
    const Look l = look(c, false);
    scratch_.clear();
    pen_change(pen, l, scratch_);
    cost += scratch_.size() + text(l).size();
    if (l.line_drawing() != pen.line_drawing) cost += kDesignateAscii.size();
    pen.take(l);
    pen.line_drawing = l.line_drawing();
  }
  return int(cost);
}

[[gnu::always_inline]] inline bool ScreenRenderer::looks_alike(const Cell& a, const Cell& b) const {
  return looks_alike(look(a), look(b));
}

[[gnu::always_inline]] inline bool ScreenRenderer::looks_alike(Look la, Look lb) {
  // The glyph, the background and blinking.
  constexpr uint32_t kShape = 0xFF00u | 0xFu << 20 | Look::kLineDrawing | Look::kBlink;
  if ((la.bits ^ lb.bits) & kShape) return false;
  return lb.any_fg() ||
         (!la.any_fg() && la.fg() == lb.fg() && (lb.any_bold() || la.bold() == lb.bold()));
}

// The common case first: the row is what the terminal shows, cell for cell.
bool ScreenRenderer::row_unchanged(const ScreenImage& image, int row) const {
  const auto& want = image.cells[row - 1];
  const auto& known = shadow_.known[row - 1];
  const bool cursor_here = image.cursor_visible && std::clamp(image.cursor_row, 1, kRows) == row;
  static_assert(sizeof(Cell) == 4 && sizeof(bool) == 1);  // no padding: compared as bytes
  if (!cursor_here && std::memcmp(want.data(), shadow_.cells[row - 1].data(), sizeof want) == 0 &&
      std::memchr(known.data(), false, known.size()) == nullptr)
    return true;
  for (int col = 1; col <= kCols; ++col)
    if (needs_drawing(image, row, col)) return false;
  return true;
}

[[gnu::always_inline]] inline bool ScreenRenderer::shows_already(int row, int col, const Cell& want,
                                                                 Look l, bool cursor) const {
  if (!shadow_.known[row - 1][col - 1]) return false;
  const Cell& shown = shadow_.cells[row - 1][col - 1];
  if (cursor) return shown == want && exact_fg_[row - 1][col - 1];
  return shown == want || looks_alike(look(shown), l);
}

[[gnu::always_inline]] inline bool ScreenRenderer::needs_drawing(const ScreenImage& image, int row,
                                                                 int col) const {
  const Cell& want = image.cells[row - 1][col - 1];
  const bool cursor = under_cursor(image, row, col);
  return !shows_already(row, col, want, look(want, cursor), cursor);
}

// Where one erase to the end of the row may save most, from the first
// column to draw on: in the colours of the row's end there (`plain`), and
// from the start of a run of blanks in the colours of the run (`other`, when
// it saves more); either none (col 0) unless enough of the cells to draw
// after it are blanks in those colours (the rest drawn over the erase).
ScreenRenderer::Erases ScreenRenderer::erases(const ScreenImage& image, int row) const {
  constexpr int kWorthErasing = 6, kWorthTrying = 4;
  const auto& want = image.cells[row - 1];
  const int cursor_col = cursor_column(image, row);
  std::array<bool, kCols + 2> right{};  // shows already
  std::array<Look, kCols + 1> looks{};
  int col = 0;  // the first column to draw on
  for (int k = kCols; k >= 1; --k) {
    const Cell& w = want[k - 1];
    looks[k] = look(w);
    right[k] =
        shows_already(row, k, w, k == cursor_col ? look(w, true) : looks[k], k == cursor_col);
    if (!right[k]) col = k;
  }
  Erases found;
  if (col == 0) return found;
  // The cells an erase from each column saves, in the colours of `blank`:
  // those to draw that it leaves right, less those right already it spoils.
  auto weigh = [&](const Cell& blank_cell, std::array<int, kCols + 2>& saved) {
    const Look blank_look = look(blank_cell);
    saved[kCols + 1] = 0;
    for (int k = kCols; k >= col; --k) {
      const bool erased_right =
          k != cursor_col && (want[k - 1] == blank_cell || looks_alike(looks[k], blank_look));
      saved[k] = saved[k + 1] + (right[k] ? -int(!erased_right) : int(erased_right));
    }
  };
  // Where runs of blanks begin, from the first column to draw on.
  std::array<int, kCols> starts{};
  int runs = 0;
  for (int k = col; k <= kCols; ++k)
    if (blank(want[k - 1].ch) && (k == col || want[k - 2] != want[k - 1])) starts[runs++] = k;
  auto in_colours = [&](int k, const Cell& blank_cell) {
    return want[k - 1].fg == blank_cell.fg && want[k - 1].bg == blank_cell.bg;
  };
  std::array<int, kCols + 2> saved{};
  const Cell end_blank{' ', want[kCols - 1].fg, want[kCols - 1].bg, false};
  weigh(end_blank, saved);
  if (saved[col] >= kWorthErasing) found.plain = {col, end_blank};
  int best_saved = std::max(kWorthTrying - 1, found.plain.col ? saved[col] : 0);
  auto best_run = [&](int first, const Cell& blank_cell) {
    for (int i = first; i < runs; ++i) {
      const int k = starts[i];
      if (in_colours(k, blank_cell) && saved[k] > best_saved &&
          !(k == col && blank_cell == end_blank)) {
        found.other = {k, blank_cell};
        best_saved = saved[k];
      }
    }
  };
  best_run(0, end_blank);
  std::array<bool, 256> weighed{};  // each colour pair once
  auto pair = [](const Cell& c) { return std::size_t((c.bg & 15) << 4 | (c.fg & 15)); };
  weighed[pair(end_blank)] = true;
  for (int i = 0; i < runs; ++i) {
    const Cell& c = want[starts[i] - 1];
    if (std::exchange(weighed[pair(c)], true)) continue;
    const Cell blank_cell{' ', c.fg, c.bg, false};
    weigh(blank_cell, saved);
    best_run(i, blank_cell);
  }
  return found;
}

void ScreenRenderer::erase_from(int row, const Erase& e, std::string& out) {
  move_to(row, e.col, out);
  const Look l = look(e.blank);
  pen_change(pen_, l, out);
  pen_.take(l);
  out += "\x1b[K";
  for (int k = e.col; k <= kCols; ++k) {
    shadow_.cells[row - 1][k - 1] = e.blank;
    shadow_.known[row - 1][k - 1] = true;
    exact_fg_[row - 1][k - 1] = false;
  }
}

// An erase in the row end's colours that pays goes out as before; where an
// erase elsewhere or in other colours may save more, the row is drawn both
// ways and the shorter goes out.
void ScreenRenderer::draw_row(const ScreenImage& image, int row, std::string& out) {
  if (!erase_in_colour_) return draw_row(image, row, Erase{}, out);
  const Erases e = erases(image, row);
  if (e.other.col == 0) return draw_row(image, row, e.plain, out);
  const RowState before = row_state(row);
  std::string plain;
  draw_row(image, row, e.plain, plain);
  const RowState after_plain = row_state(row);
  restore(row, before);
  const std::size_t start = out.size();
  draw_row(image, row, e.other, out);
  if (out.size() - start < plain.size()) return;
  out.resize(start);
  out += plain;
  restore(row, after_plain);
}

ScreenRenderer::RowState ScreenRenderer::row_state(int row) const {
  return {
      shadow_.cells[row - 1], shadow_.known[row - 1], exact_fg_[row - 1], pen_, cur_row_, cur_col_};
}

void ScreenRenderer::restore(int row, const RowState& s) {
  shadow_.cells[row - 1] = s.cells;
  shadow_.known[row - 1] = s.known;
  exact_fg_[row - 1] = s.exact_fg;
  pen_ = s.pen;
  cur_row_ = s.cur_row;
  cur_col_ = s.cur_col;
}

void ScreenRenderer::draw_row(const ScreenImage& image, int row, const Erase& erase,
                              std::string& out) {
  auto& shown = shadow_.cells[row - 1];
  auto& known = shadow_.known[row - 1];
  int erase_at = erase.col;  // erased when the drawing comes there
  const int cursor_col = cursor_column(image, row);
  for (int col = 1; col <= kCols; ++col) {
    if (col == erase_at) {
      erase_from(row, erase, out);
      erase_at = 0;
    }
    const Cell& want = image.cells[row - 1][col - 1];
    const bool cursor = col == cursor_col;
    // The look of the cell, asked for once (a cell under the cursor in its own bold).
    const Look l = look(want, cursor);
    if (shows_already(row, col, want, l, cursor)) continue;
    if (cur_row_ == row && cur_col_ > 0 && cur_col_ < col) {
      const int gap = col - cur_col_;
      const int move_cost = gap == 1 ? 3 : 3 + digits(gap);
      const int bridge = gap <= move_cost ? bridge_cost(row, cur_col_, col) : -1;
      if (bridge >= 0 && bridge <= move_cost) {
        for (int k = cur_col_; k < col; ++k) put_cell(row, k, shown[k - 1], false, out);
      }
    }
    move_to(row, col, out);
    put_look(row, col, l, want.ch, out);
    cur_row_ = row;
    shown[col - 1] = want;
    known[col - 1] = true;
    if (repeats_) col = repeat_run(image, row, col, erase_at, out);
  }
}

int ScreenRenderer::repeat_run(const ScreenImage& image, int row, int col, int stop,
                               std::string& out) {
  if (!repeats_ || cur_col_ != col + 1) return col;
  const auto& want = image.cells[row - 1];
  const Cell& first = want[col - 1];
  if (under_cursor(image, row, col) || (charset_ == Charset::utf8 && uncertain_width(first.ch)))
    return col;
  const Look l = look(first);
  // REP repeats one character as terminfo's repeat_char has it; tmux, among
  // others, repeats nothing after a character of more than one byte.
  if (text(l).size() != 1) return col;
  int last = col;
  while (last < kCols && last + 1 != stop) {
    const Cell& next = want[last];
    if (under_cursor(image, row, last + 1)) break;
    if (look(next) != l) break;
    ++last;
  }
  // Cells at the end of the run that are right already need not be written.
  while (last > col && !needs_drawing(image, row, last)) --last;
  const int count = last - col;
  if (count < 1 || 3 + digits(count) >= count) return col;
  out += "\x1b[";
  number(count, out);
  out += 'b';
  for (int k = col + 1; k <= last; ++k) {
    shadow_.cells[row - 1][k - 1] = want[k - 1];
    shadow_.known[row - 1][k - 1] = true;
    exact_fg_[row - 1][k - 1] = pen_shows_own_colours(look(want[k - 1]));
  }
  cur_col_ = last + 1 > kCols ? 0 : last + 1;
  return last;
}

// After a few rows scrolled, the new rows may cost more than the old ones
// overwritten in place (a chart's next page): both are worked out, the
// shorter goes out.
std::string ScreenRenderer::frame(const ScreenImage& image) {
  constexpr int kScrollsWorthComparing = 2;
  std::shared_ptr<ScreenRenderer> in_place = std::exchange(in_place_, nullptr);
  std::string out = render(image);
  if (in_place && scrolls_since_frame_ >= kScrollsWorthComparing) {
    std::string overwritten = in_place->render(image);
    if (overwritten.size() < out.size()) {
      *this = std::move(*in_place);
      out = std::move(overwritten);
    }
  }
  scrolls_since_frame_ = 0;
  return out;
}

std::string ScreenRenderer::render(const ScreenImage& image) {
  std::string out = take_pending();
  out.reserve(4096);
  if (clear_first_) {
    out += plain_colours() + "\x1b[2J";  // outside the grid too: grey on black, whatever the theme
    pen_ = {};
    cur_row_ = cur_col_ = 0;
    clear_first_ = false;
  }
  for (int row = 1; row <= kRows; ++row) {
    if (row_unchanged(image, row)) continue;
    if (cursor_shown_ != 0) {
      out += "\x1b[?25l";  // no cursor flying over the screen while drawing
      cursor_shown_ = 0;
    }
    draw_row(image, row, out);
  }
  end_line_drawing(out);  // the terminal's own text set between frames
  if (image.cursor_visible) {
    move_to(std::clamp(image.cursor_row, 1, kRows), std::clamp(image.cursor_col, 1, kCols), out);
    if (cursor_shown_ != 1) out += "\x1b[?25h";
    cursor_shown_ = 1;
  } else if (cursor_shown_ != 0) {
    out += "\x1b[?25l";
    cursor_shown_ = 0;
  }
  return out;
}

void ScreenRenderer::scrolled(int top, int bottom) {
  if (top < 1 || bottom > kRows || top > bottom) return;
  if (!in_place_ && !clear_first_ && scrolls_since_frame_ == 0)
    in_place_ = std::make_shared<ScreenRenderer>(*this);  // the terminal as it is, unscrolled
  ++scrolls_since_frame_;
  for (int r = top; r < bottom; ++r) {
    shadow_.cells[r - 1] = shadow_.cells[r];
    shadow_.known[r - 1] = shadow_.known[r];
    exact_fg_[r - 1] = exact_fg_[r];
  }
  // The terminal fills the new row with a colour of its choosing: paint it anew.
  shadow_.known[bottom - 1].fill(false);
  if (top == bottom || clear_first_) return;
  if (scroll_end_ == pending_.size() && scroll_top_ == top && scroll_bottom_ == bottom) {
    pending_.resize(pending_.size() - 3);  // one more line feed before the region reset
    pending_ += "\n\x1b[r";
  } else {
    pending_ += "\x1b[";
    number(top, pending_);
    pending_ += ';';
    number(bottom, pending_);
    pending_ += "r\x1b[";
    number(bottom, pending_);
    pending_ += "H\n\x1b[r";
  }
  scroll_end_ = pending_.size();
  scroll_top_ = top;
  scroll_bottom_ = bottom;
  cur_row_ = cur_col_ = 0;
}

bool ScreenRenderer::find_probe_cells(int& row, int& col) const {
  for (int r = 2; r <= kRows; ++r)  // a report for row 1 reads as a key
    for (int c = 1; c < kCols; ++c) {
      const Cell& a = shadow_.cells[r - 1][c - 1];
      if (!shadow_.known[r - 1][c - 1] || !shadow_.known[r - 1][c] ||
          a != shadow_.cells[r - 1][c] || (charset_ == Charset::utf8 && uncertain_width(a.ch)))
        continue;
      const Look l = look(a, true);
      if (text(l).size() != 1 || l.line_drawing()) continue;
      row = r;
      col = c;
      return true;
    }
  return false;
}

std::string ScreenRenderer::repeat_probe() {
  std::string out;
  int row = 2, col = 1;
  const bool as_shown = find_probe_cells(row, col);
  const Cell c = as_shown ? shadow_.cells[row - 1][col - 1] : Cell{};
  move_to(row, col, out);
  const Look l = look(c, true);
  pen_change(pen_, l, out);
  pen_.take(l);
  out += text(l);
  out += "\x1b[1b\x1b[6n";
  for (int k = col; k <= col + 1; ++k) {
    if (as_shown)
      exact_fg_[row - 1][k - 1] = true;
    else
      shadow_.known[row - 1][k - 1] = false;
  }
  probe_row_ = row;
  probe_col_ = col;
  cur_row_ = cur_col_ = 0;  // one or two columns on
  return out;
}

void ScreenRenderer::position_reported(int row, int col) {
  if (row == probe_row_ && probe_col_ > 0) repeats_ = col == probe_col_ + 2;
}

void ScreenRenderer::bell() {
  if (in_place_) in_place_->bell();
  pending_ += '\a';
}

std::string ScreenRenderer::take_pending() {
  in_place_.reset();  // the scrolls go out now
  scroll_end_ = std::string::npos;
  return std::exchange(pending_, {});
}

void ScreenRenderer::invalidate() {
  in_place_.reset();
  scrolls_since_frame_ = 0;
  for (auto& row : shadow_.known) row.fill(false);
  const auto bells = std::count(pending_.begin(), pending_.end(), '\a');
  pending_.assign(std::size_t(bells), '\a');
  scroll_end_ = std::string::npos;
  pen_ = {};
  cur_row_ = cur_col_ = 0;
  cursor_shown_ = -1;
  clear_first_ = true;
}

void ScreenRenderer::prime(const TerminalShadow& shadow) {
  in_place_.reset();
  scrolls_since_frame_ = 0;
  shadow_ = shadow;
  for (auto& row : exact_fg_) row.fill(false);  // the colours a blank was drawn in are not known
  pending_.clear();
  scroll_end_ = std::string::npos;
  pen_ = {};
  cur_row_ = cur_col_ = 0;
  cursor_shown_ = -1;
  clear_first_ = false;
}

}  // namespace kv
