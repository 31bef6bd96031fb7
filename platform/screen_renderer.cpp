#include "platform/screen_renderer.h"

#include <algorithm>
#include <array>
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
  out += std::to_string(v);
}

void rgb(uint32_t c, std::string& out) {
  out += ";2;";
  number(int(c >> 16), out);
  out += ';';
  number(int((c >> 8) & 0xFF), out);
  out += ';';
  number(int(c & 0xFF), out);
}

const std::array<AsciiGlyph, 256>& ascii_glyphs() {
  static const std::array<AsciiGlyph, 256> table = [] {
    std::array<AsciiGlyph, 256> t{};
    for (int ch = 0; ch < 256; ++ch) t[std::size_t(ch)] = cp437_to_ascii(uint8_t(ch));
    return t;
  }();
  return table;
}

constexpr std::string_view kDesignateLineDrawing = "\x1b(0";
constexpr std::string_view kDesignateAscii = "\x1b(B";

bool blank(uint8_t ch) {
  return ch == ' ' || ch == 0 || ch == 255;
}

bool under_cursor(const ScreenImage& image, int row, int col) {
  return image.cursor_visible && std::clamp(image.cursor_row, 1, kRows) == row &&
         std::clamp(image.cursor_col, 1, kCols) == col;
}

}  // namespace

ScreenRenderer::ScreenRenderer(ColourDepth depth, Charset charset)
    : depth_(depth), charset_(charset) {}

void ScreenRenderer::fg_code(int fg, std::string& out) const {
  if (depth_ == ColourDepth::truecolor) {
    out += "38";
    rgb(uint32_t(fg), out);
  } else if (depth_ == ColourDepth::palette256) {
    out += "38;5;";
    number(fg, out);
  } else {
    number(fg < 8 ? 30 + fg : 90 + fg - 8, out);
  }
}

void ScreenRenderer::bg_code(int bg, std::string& out) const {
  if (depth_ == ColourDepth::truecolor) {
    out += "48";
    rgb(uint32_t(bg), out);
  } else if (depth_ == ColourDepth::palette256) {
    out += "48;5;";
    number(bg, out);
  } else {
    number(bg < 8 ? 40 + bg : 100 + bg - 8, out);
  }
}

ScreenRenderer::Look ScreenRenderer::look(const Cell& c, bool exact) const {
  Look l;
  if (charset_ == Charset::utf8) {
    l.glyph = cp437_to_utf8(c.ch);
  } else {
    const AsciiGlyph& g = ascii_glyphs()[c.ch];
    l.glyph = std::string_view(&g.ch, 1);
    l.line_drawing = g.line_drawing;
  }
  const int fg = c.fg & 15, bg = c.bg & 7;
  if (depth_ == ColourDepth::truecolor) {
    l.fg = int(vga_rgb(fg));
    l.bg = int(vga_rgb(bg));
  } else if (depth_ == ColourDepth::palette256) {
    l.fg = palette256_index(fg);
    l.bg = palette256_index(bg);
  } else {
    const AnsiPair p = ansi16_pair(fg, bg);
    l.fg = p.fg;
    l.bg = p.bg;
    // Bright text also bold, so that it shows as on the PC where the bright
    // and plain shades are close. Not the shades, lines and blocks: xterm
    // draws them bold one pixel wider, into the next cell.
    l.bold = fg >= 8 && !(c.ch >= 176 && c.ch <= 223);
  }
  l.blink = c.blink;
  // Without UTF-8 there is no block glyph: a full block is a space on its
  // colour (a blinking one blinks only as a glyph). With UTF-8 every code
  // page 437 character goes out as itself, so the terminal holds the text
  // the screen shows.
  if (c.ch == kFullBlock && !c.blink && charset_ == Charset::ascii) {
    l.glyph = " ";
    l.line_drawing = false;
    l.bg = l.fg;
    l.any_fg = true;
  } else if (blank(c.ch) && !exact) {
    // Bold shows nothing on a blank (but in the colour of a cursor over it).
    l.bold = false;
    l.any_bold = true;
  }
  return l;
}

std::string ScreenRenderer::plain_colours() const {
  std::string s = "\x1b[0;";
  const Look grey = look(Cell{' ', 7, 0, false}, true);
  fg_code(grey.fg, s);
  s += ';';
  bg_code(grey.bg, s);
  return s + 'm';
}

// The SGR sequence that makes the pen right for `look` (empty when it is).
std::string ScreenRenderer::pen_change(const Pen& pen, const Look& look) const {
  const bool any_fg = look.any_fg;
  std::string s = "\x1b[";
  if (pen.needs_reset(look)) {
    s += '0';  // the foreground too, so that it is known
    if (look.blink) s += ";5";
    if (look.bold) s += ";1";
    s += ';';
    fg_code(look.fg, s);
    s += ';';
    bg_code(look.bg, s);
    return s + 'm';
  }
  bool first = true;
  auto sep = [&] {
    if (!std::exchange(first, false)) s += ';';
  };
  if (int(look.blink) != pen.blink) {
    sep();
    s += look.blink ? "5" : "25";
  }
  if (!any_fg && !look.any_bold && int(look.bold) != pen.bold) {
    sep();
    s += look.bold ? "1" : "22";
  }
  if (!any_fg && look.fg != pen.fg) {
    sep();
    fg_code(look.fg, s);
  }
  if (look.bg != pen.bg) {
    sep();
    bg_code(look.bg, s);
  }
  return first ? std::string() : s + 'm';
}

bool ScreenRenderer::Pen::needs_reset(const Look& look) const {
  return bg < 0 || blink < 0 || (!look.any_fg && (fg < 0 || (!look.any_bold && bold < 0)));
}

void ScreenRenderer::Pen::take(const Look& look) {
  const bool reset = needs_reset(look);
  if (!look.any_fg || reset) {  // set, or reset with the rest
    fg = look.fg;
    if (!look.any_bold || reset) bold = look.bold;
  }
  bg = look.bg;
  blink = look.blink;
}

bool ScreenRenderer::pen_shows_own_colours(const Cell& c) const {
  const Look own = look(c, true);
  return own.any_fg || (pen_.fg == own.fg && (own.any_bold || pen_.bold == int(own.bold)));
}

void ScreenRenderer::put_cell(int row, int col, const Cell& c, bool exact, std::string& out) {
  const Look l = look(c, exact);
  out += pen_change(pen_, l);
  if (l.line_drawing != pen_.line_drawing)
    out += l.line_drawing ? kDesignateLineDrawing : kDesignateAscii;
  pen_.take(l);
  pen_.line_drawing = l.line_drawing;
  out += l.glyph;
  exact_fg_[row - 1][col - 1] = pen_shows_own_colours(c);
  if (cur_col_ > 0) ++cur_col_;
  if (cur_col_ > kCols || (charset_ == Charset::utf8 && uncertain_width(c.ch))) cur_col_ = 0;
}

void ScreenRenderer::end_line_drawing(std::string& out) {
  if (!pen_.line_drawing) return;
  out += kDesignateAscii;
  pen_.line_drawing = false;
}

void ScreenRenderer::move_to(int row, int col, std::string& out) {
  if (cur_row_ == row && cur_col_ == col) return;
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
    cost += pen_change(pen, l).size() + l.glyph.size();
    if (l.line_drawing != pen.line_drawing) cost += kDesignateAscii.size();
    pen.take(l);
    pen.line_drawing = l.line_drawing;
  }
  return int(cost);
}

bool ScreenRenderer::looks_same(const Cell& a, const Cell& b) const {
  if (a == b) return true;
  const Look la = look(a), lb = look(b);
  if (la.glyph != lb.glyph || la.line_drawing != lb.line_drawing || la.bg != lb.bg ||
      la.blink != lb.blink)
    return false;
  return lb.any_fg || (!la.any_fg && la.fg == lb.fg && (lb.any_bold || la.bold == lb.bold));
}

bool ScreenRenderer::needs_drawing(const ScreenImage& image, int row, int col) const {
  if (!shadow_.known[row - 1][col - 1]) return true;
  const Cell& shown = shadow_.cells[row - 1][col - 1];
  const Cell& want = image.cells[row - 1][col - 1];
  if (under_cursor(image, row, col)) return !(shown == want && exact_fg_[row - 1][col - 1]);
  return !looks_same(shown, want);
}

// From the first column to draw on: when enough of the cells to draw there
// are blanks in the background of the row's end, one erase to the end of the
// row in that background, and the rest drawn over it.
void ScreenRenderer::erase_rest(const ScreenImage& image, int row, int col, std::string& out) {
  constexpr int kWorthErasing = 6;
  if (!erase_in_colour_) return;
  const auto& want = image.cells[row - 1];
  const Cell blank_cell{' ', want[kCols - 1].fg, want[kCols - 1].bg, false};
  int saved = 0;
  for (int k = col; k <= kCols; ++k) {
    const bool erased_right = looks_same(want[k - 1], blank_cell) && !under_cursor(image, row, k);
    if (needs_drawing(image, row, k))
      saved += erased_right;
    else
      saved -= !erased_right;  // right already, drawn again after the erase
  }
  if (saved < kWorthErasing) return;
  move_to(row, col, out);
  const Look l = look(blank_cell);
  out += pen_change(pen_, l);
  pen_.take(l);
  out += "\x1b[K";
  for (int k = col; k <= kCols; ++k) {
    shadow_.cells[row - 1][k - 1] = blank_cell;
    shadow_.known[row - 1][k - 1] = true;
    exact_fg_[row - 1][k - 1] = false;
  }
}

void ScreenRenderer::draw_row(const ScreenImage& image, int row, std::string& out) {
  auto& shown = shadow_.cells[row - 1];
  auto& known = shadow_.known[row - 1];
  bool erased = false;
  for (int col = 1; col <= kCols; ++col) {
    const Cell& want = image.cells[row - 1][col - 1];
    if (!needs_drawing(image, row, col)) continue;
    if (!erased) {
      erase_rest(image, row, col, out);
      erased = true;
      if (!needs_drawing(image, row, col)) continue;
    }
    if (cur_row_ == row && cur_col_ > 0 && cur_col_ < col) {
      const int gap = col - cur_col_;
      const int move_cost = gap == 1 ? 3 : 3 + int(std::to_string(gap).size());
      const int bridge = gap <= move_cost ? bridge_cost(row, cur_col_, col) : -1;
      if (bridge >= 0 && bridge <= move_cost) {
        for (int k = cur_col_; k < col; ++k) put_cell(row, k, shown[k - 1], false, out);
      }
    }
    move_to(row, col, out);
    put_cell(row, col, want, under_cursor(image, row, col), out);
    cur_row_ = row;
    shown[col - 1] = want;
    known[col - 1] = true;
    col = repeat_run(image, row, col, out);
  }
}

int ScreenRenderer::repeat_run(const ScreenImage& image, int row, int col, std::string& out) {
  if (!repeats_ || cur_col_ != col + 1) return col;
  const auto& want = image.cells[row - 1];
  const Cell& first = want[col - 1];
  if (under_cursor(image, row, col) || (charset_ == Charset::utf8 && uncertain_width(first.ch)))
    return col;
  const Look l = look(first);
  // REP repeats one character as terminfo's repeat_char has it; tmux, among
  // others, repeats nothing after a character of more than one byte.
  if (l.glyph.size() != 1) return col;
  int last = col;
  while (last < kCols) {
    const Cell& next = want[last];
    if (under_cursor(image, row, last + 1)) break;
    if (look(next) != l) break;
    ++last;
  }
  // Cells at the end of the run that are right already need not be written.
  while (last > col && !needs_drawing(image, row, last)) --last;
  const int count = last - col;
  const std::string rep = "\x1b[" + std::to_string(count) + "b";
  if (count < 1 || rep.size() >= std::size_t(count) * l.glyph.size()) return col;
  out += rep;
  for (int k = col + 1; k <= last; ++k) {
    shadow_.cells[row - 1][k - 1] = want[k - 1];
    shadow_.known[row - 1][k - 1] = true;
    exact_fg_[row - 1][k - 1] = pen_shows_own_colours(want[k - 1]);
  }
  cur_col_ = last + 1 > kCols ? 0 : last + 1;
  return last;
}

std::string ScreenRenderer::frame(const ScreenImage& image) {
  std::string out = take_pending();
  if (clear_first_) {
    out += plain_colours() + "\x1b[2J";  // outside the grid too: grey on black, whatever the theme
    pen_ = {};
    cur_row_ = cur_col_ = 0;
    clear_first_ = false;
  }
  for (int row = 1; row <= kRows; ++row) {
    bool same = true;
    for (int col = 1; col <= kCols && same; ++col) same = !needs_drawing(image, row, col);
    if (same) continue;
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
      if (l.glyph.size() != 1 || l.line_drawing) continue;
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
  out += pen_change(pen_, l);
  pen_.take(l);
  out += l.glyph;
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
  pending_ += '\a';
}

std::string ScreenRenderer::take_pending() {
  scroll_end_ = std::string::npos;
  return std::exchange(pending_, {});
}

void ScreenRenderer::invalidate() {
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
