/*
 * Draws a pop-up box cell by cell into the console, paced by the host's clock. window_box may
 * first grow rectangles from the centre; it then fills the whole box and lays border, shadow and
 * title over it in that order, so the title overwrites part of the border. Drawing goes through
 * BoxPainter, which drops cells off the screen, and the waits share one Pacer, whose running total
 * spans the whole call.
 */
#include "ui/window_box.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "ui/console.h"

namespace kv {

namespace {

// Eight characters per style: top-left, top, top-right, right, bottom-right,
// bottom, bottom-left, left.
struct BorderChars {
  uint8_t top_left, top, top_right, right, bottom_right, bottom, bottom_left, left;
};

// Indexed by border style; row 0, all spaces, also serves for unknown styles.
constexpr std::array<BorderChars, 6> kBorders{{
    {32, 32, 32, 32, 32, 32, 32, 32},
    {201, 205, 187, 186, 188, 205, 200, 186},
    {218, 196, 191, 179, 217, 196, 192, 179},
    {213, 205, 184, 179, 190, 205, 212, 179},
    {214, 196, 183, 186, 189, 196, 211, 186},
    {219, 223, 219, 219, 219, 220, 219, 219},
}};

// The characters before and after a title, by border style and title row.
struct TitleBrackets {
  uint8_t before, after;
};

// The brackets go by the border's horizontal line: styles 1 and 3 both have 205 across, 2 and 4
// have 196. Style 5 repeats the character of the edge the title sits in, so its border runs on
// unbroken.
TitleBrackets title_brackets(int style, bool on_top) {
  switch (style) {
    case 1:
    case 3:
      return {181, 198};
    case 2:
    case 4:
      return {180, 195};
    case 5:
      return on_top ? TitleBrackets{223, 223} : TitleBrackets{220, 220};
    default:
      return {32, 32};
  }
}

constexpr uint8_t kShadowAttribute = 8;  // dark grey on black

// Bits 0-3 are the foreground, 4-6 the background and 7 the blink: 158 gives foreground 14 on
// background 1, blinking.
Cell attribute_cell(uint8_t ch, int attribute) {
  return Cell{ch, uint8_t(attribute & 15), uint8_t((attribute >> 4) & 7), (attribute & 128) != 0};
}

bool on_screen(int row, int col) {
  return row >= 1 && row <= kRows && col >= 1 && col <= kCols;
}

struct Rect {
  int top, left, bottom, right;
  int rows() const { return bottom - top + 1; }
};

// Paces the box against the host's clock. Each wait ends a fixed time after
// the previous one ended, so the box keeps the reference pace even when a
// single sleep runs late.
class Pacer {
 public:
  explicit Pacer(Console& console) : console_(console), start_us_(console.host().monotonic_us()) {}
  void wait_counts(double counts) {
    counts_ += counts;
    wait_until(start_us_ + box_timing::counts_us(counts_));
  }
  void wait_us(int64_t us) {
    counts_ += double(us) * box_timing::kCountsPerSecond / 1e6;
    wait_until(start_us_ + box_timing::counts_us(counts_));
  }

 private:
  void wait_until(int64_t deadline_us) {
    Host& host = console_.host();
    const int64_t left = deadline_us - host.monotonic_us();
    // A deadline already past means no sleep, and the waits that follow come out shorter until the
    // pace is caught up.
    if (left > 0) host.sleep_us(left);
  }
  Console& console_;
  int64_t start_us_;
  // The sum of all waits since start_us_. Each deadline is worked out from this total, so rounding
  // to whole microseconds does not build up.
  double counts_ = 0;
};

class BoxPainter {
 public:
  BoxPainter(Console& console, int attribute) : console_(console), attribute_(attribute) {}

  void put(int row, int col, uint8_t ch, int attribute) {
    if (on_screen(row, col)) console_.put_cell(row, col, attribute_cell(ch, attribute));
  }
  void put(int row, int col, uint8_t ch) { put(row, col, ch, attribute_); }
  // Replaces only the character; the cell keeps its colours.
  void put_char(int row, int col, uint8_t ch) {
    if (!on_screen(row, col)) return;
    Cell c = console_.cell(row, col);
    c.ch = ch;
    console_.put_cell(row, col, c);
  }
  // The character under the shadow stays; only its colours change. Shading a cell twice gives the
  // same result as once.
  void shade(int row, int col) {
    if (!on_screen(row, col)) return;
    Cell c = console_.cell(row, col);
    console_.put_cell(row, col, attribute_cell(c.ch, kShadowAttribute));
  }

 private:
  Console& console_;
  int attribute_;
};

// Fills a rectangle with spaces in the attribute in the constant time of 51
// pauses: 51 - r idle pauses, then one row per pause. The rectangle reaches
// the terminal as one frame when its last row is written.
void fill(Console& console, Pacer& pacer, BoxPainter& paint, const Rect& r) {
  using namespace box_timing;
  // 50 of the 51 pauses pass before anything is drawn and the last after the flush, so the time
  // does not depend on the number of rows.
  pacer.wait_counts(double(kPausesPerFill - 1) * kPauseCounts);
  for (int row = r.top; row <= r.bottom; ++row)
    for (int col = r.left; col <= r.right; ++col) paint.put(row, col, ' ');
  console.flush();
  pacer.wait_counts(kPauseCounts);
}

// Each frame moves the four sides outward by a tenth of the box's size. The first side that would
// reach the box's edge ends the growth without a fill, leaving the full box to the caller. For
// rows 5 to 20 and columns 10 to 70 the steps are 1 and 6 from row 12, column 40; four frames are
// drawn, the last covering rows 8 to 16 and columns 16 to 64.
void grow(Console& console, Pacer& pacer, BoxPainter& paint, const Rect& box, int sound) {
  // Without the minimum of 1, a box under ten rows and ten columns would have steps of 0 and the
  // loop might not end.
  const int row_step = std::max(box.rows() / 10, 1);
  const int col_step = std::max((box.right - box.left + 1) / 10, 1);
  const int centre_row = (box.top + box.bottom) / 2;
  const int centre_col = (box.left + box.right) / 2;
  Rect cur{centre_row, centre_col, centre_row, centre_col};
  // The single centre cell is a frame of its own only with the chirp; otherwise the first frame is
  // already one step out.
  if (sound == box_sound::chirp) {
    pacer.wait_counts(box_timing::kChirpCounts);
    fill(console, pacer, paint, cur);
  }
  for (;;) {
    if (cur.top - row_step <= box.top) return;
    cur.top -= row_step;
    if (cur.left - col_step <= box.left) return;
    cur.left -= col_step;
    if (cur.bottom + row_step >= box.bottom) return;
    cur.bottom += row_step;
    if (cur.right + col_step >= box.right) return;
    cur.right += col_step;
    fill(console, pacer, paint, cur);
  }
}

void draw_border(BoxPainter& paint, const Rect& box, const BorderChars& b) {
  for (int col = box.left; col <= box.right; ++col) {
    paint.put(box.top, col, b.top);
    paint.put(box.bottom, col, b.bottom);
  }
  for (int row = box.top; row < box.bottom; ++row) {
    paint.put(row, box.left, b.left);
    paint.put(row, box.right, b.right);
  }
  // The corners come last because the loops above have written edge characters into their cells.
  paint.put(box.top, box.left, b.top_left);
  paint.put(box.top, box.right, b.top_right);
  paint.put(box.bottom, box.right, b.bottom_right);
  paint.put(box.bottom, box.left, b.bottom_left);
}

// The shadow is a row as wide as the box, shifted two columns sideways, and a strip two columns
// wide beside it. For rows 5 to 10, columns 20 to 40 and lower_right, it shades row 11 from column
// 22 to 42, then columns 41 and 42 on rows 6 to 11.
void draw_shadow(BoxPainter& paint, const Rect& box, int place) {
  const int width = box.right - box.left + 1;
  const bool upper = place == box_shadow::upper_left || place == box_shadow::upper_right;
  const bool right = place == box_shadow::upper_right || place == box_shadow::lower_right;
  const int strip_row = upper ? box.top - 1 : box.bottom + 1;
  const int strip_left = right ? box.left + 2 : box.left - 2;
  for (int col = strip_left; col < strip_left + width; ++col) paint.shade(strip_row, col);
  const int first_col = right ? box.right + 1 : box.left - 2;
  const int first_row = upper ? box.top - 1 : box.top + 1;
  const int last_row = upper ? box.bottom - 1 : box.bottom + 1;
  for (int row = first_row; row <= last_row; ++row) {
    paint.shade(row, first_col);
    paint.shade(row, first_col + 1);
  }
}

void draw_title(BoxPainter& paint, const Rect& box, std::string_view title, int place, int style,
                int attribute) {
  const int magnitude = std::abs(place);
  const int where = (magnitude >= 1 && magnitude <= 6) ? magnitude : 1;
  const bool on_top = where <= 3;
  const int row = on_top ? box.top : box.bottom;
  const int n = int(title.size());
  const int width = box.right - box.left + 1;
  int col = box.left + 2;
  // The title and its two brackets take n + 2 columns. In a box from column 11 to 50, a title of
  // 10 characters has its first bracket at 13 on the left, 11 + 20 - 6 = 25 in the centre and 11 +
  // 40 - 10 - 4 = 37 on the right.
  if (where == 2 || where == 5) col = box.left + width / 2 - (n + 2) / 2;
  if (where == 3 || where == 6) col = box.left + width - n - 4;
  const int title_attribute = place < 0 ? swapped_attribute(attribute) : attribute;
  const TitleBrackets brackets = title_brackets(style, on_top);
  // put_char leaves the brackets in the border's colours, so swapped colours cover only the
  // title's text.
  paint.put_char(row, col, brackets.before);
  for (int i = 0; i < n; ++i) paint.put(row, col + 1 + i, uint8_t(title[i]), title_attribute);
  paint.put_char(row, col + 1 + n, brackets.after);
}

}  // namespace

// A negative colour counts as 0. Foreground 30 on background 1 gives 16 + 14 + 128 = 158.
int box_attribute(Pair p) {
  const int fg = std::max(p.fg, 0);
  const int bg = std::max(p.bg, 0) & 7;
  return bg * 16 + (fg & 15) + ((fg & 16) ? 128 : 0);
}

int box_attribute(const Console& console, const Scheme& s) {
  return box_attribute(console.colour() ? s.colour : s.mono);
}

// Attribute 30, which is 14 on 1, becomes 1 + 6 * 16 = 97, which is 1 on 6.
int swapped_attribute(int attribute) {
  return attribute / 16 + ((attribute % 16) % 8) * 16;
}

void window_box(Console& console, std::string_view title, int title_place, int top, int left,
                int bottom, int right, int attribute, int border_style, int shadow, int sound) {
  // Keeps the value within one byte, the range that swapped_attribute's divisions expect.
  attribute &= 255;
  const Rect box{top, left, bottom, right};
  BoxPainter paint(console, attribute);
  Pacer pacer(console);
  if (shadow < 0) grow(console, pacer, paint, box, sound);
  fill(console, pacer, paint, box);
  const bool known_style = border_style >= 0 && border_style < int(kBorders.size());
  const BorderChars& chars = kBorders[known_style ? std::size_t(border_style) : 0];
  // A box of one row gets no border; its title then sits on the plain fill.
  if (box.rows() >= 2) draw_border(paint, box, chars);
  const int shadow_place = std::abs(shadow);
  if (shadow_place >= box_shadow::upper_left && shadow_place <= box_shadow::lower_left)
    draw_shadow(paint, box, shadow_place);
  // An unknown style takes the blank brackets of style 0, to match its border of spaces.
  if (!title.empty())
    draw_title(paint, box, title, title_place, known_style ? border_style : 0, attribute);
  // The fill has already been on show for one pause; border, shadow and title follow it together
  // in this flush.
  console.flush();
  if (sound == box_sound::click) pacer.wait_us(box_timing::kClickUs);
  if (sound == box_sound::bell) console.beep();
}

}  // namespace kv
