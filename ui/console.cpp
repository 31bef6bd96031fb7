/*
 * Keeps the screen as an image in memory and passes it to the host only on a flush, which waiting
 * reads, key polls, beeps and pauses do themselves. Text goes through write, which may break the
 * line first, then character by character through put_char and advance, which wrap and scroll
 * within the region. Input comes from the host through next_input, after the events that
 * look_for_f10 read ahead and queued. Once F10 is armed, these reads and looks leave by throwing
 * F10Pressed.
 */
#include "ui/console.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace kv {

namespace {

// Background 10 (the title boxes' bright green) has no text-mode background;
// its dark form keeps the white title readable.
int text_background(int bg) {
  return bg & 7;
}

constexpr char kStateMagic[4] = {'K', 'V', 'C', '1'};

}  // namespace

Console::Console(Host& host) : host_(host) {}

// A negative component leaves that colour as it is. Foreground bit 16 means blinking, so 31 is
// stored whole and later drawn as colour 15 with blink set.
void Console::set_colours(Pair p) {
  if (p.fg >= 0) fg_ = p.fg & 31;
  if (p.bg >= 0) bg_ = text_background(p.bg);
}

// Blanks only the rows of the scrolling region and homes the cursor to its first row; rows outside
// keep their text.
void Console::clear() {
  Cell blank{' ', uint8_t(fg_ & 15), uint8_t(bg_), (fg_ & 16) != 0};
  for (int r = scroll_top_; r <= scroll_bottom_; ++r) image_.cells[r - 1].fill(blank);
  move(scroll_top_, 1);
}

void Console::move(int row, int col) {
  just_wrapped_ = false;
  image_.cursor_row = std::clamp(row, 1, kRows);
  image_.cursor_col = std::clamp(col, 1, kCols);
}

// An impossible region is ignored and the old one stays, which keeps the row indexes used by clear
// and scroll_region_up inside the image.
void Console::set_scroll_region(int top, int bottom) {
  if (top < 1 || bottom > kRows || top > bottom) return;
  scroll_top_ = top;
  scroll_bottom_ = bottom;
  move(top, 1);
}

void Console::scroll_region_up() {
  for (int r = scroll_top_; r < scroll_bottom_; ++r) image_.cells[r - 1] = image_.cells[r];
  image_.cells[scroll_bottom_ - 1].fill(Cell{' ', uint8_t(fg_ & 15), uint8_t(bg_), false});
  host_.scrolled(scroll_top_, scroll_bottom_);
}

void Console::line_break() {
  if (just_wrapped_) {  // the row was filled to column 80: the wrap was the line break
    just_wrapped_ = false;
    return;
  }
  // Scrolling happens only from the region's bottom row. Below the region the cursor just moves
  // down, and on the last screen row it stays there.
  image_.cursor_col = 1;
  if (image_.cursor_row == scroll_bottom_)
    scroll_region_up();
  else if (image_.cursor_row < kRows)
    ++image_.cursor_row;
}

void Console::advance() {
  if (image_.cursor_col < kCols) {
    ++image_.cursor_col;
    return;
  }
  // put_char has cleared just_wrapped_ by now, so this break really moves the cursor. The flag is
  // set afterwards so that the next explicit line break is swallowed.
  line_break();
  just_wrapped_ = true;
}

void Console::put_char(uint8_t ch) {
  just_wrapped_ = false;
  image_.cells[image_.cursor_row - 1][image_.cursor_col - 1] =
      Cell{ch, uint8_t(fg_ & 15), uint8_t(bg_), (fg_ & 16) != 0};
  advance();
}

void Console::write_raw(std::string_view text) {
  for (char c : text) put_char(uint8_t(c));
}

void Console::write(std::string_view text) {
  const int rest = kCols - image_.cursor_col + 1;
  const int len = int(text.size());
  // At column 71 ten cells are left, so a text of 12 starts on the next row. A text longer than a
  // whole row is not moved; it wraps where it stands.
  if (image_.cursor_col != 1 && len > rest && len <= kCols) line_break();
  write_raw(text);
}

void Console::write_line(std::string_view text) {
  write(text);
  line_break();
}

void Console::write_number(long value) {
  write(number_text(value));
}
void Console::write_number(float value) {
  write(number_text(value));
}

void Console::tab(int col) {
  // A cursor already past the column goes to the next row first, then spaces fill up to it.
  if (image_.cursor_col > col) line_break();
  while (image_.cursor_col < col) put_char(' ');
}

void Console::at(int row, int col, std::string_view text) {
  move(row, col);
  write(text);
}

void Console::blank_rows(int first, int last, int col, int width) {
  const std::string spaces(std::size_t(width), ' ');
  for (int r = first; r <= last; ++r) at(r, col, spaces);
}

std::string Console::row_text(int row) const {
  std::string s;
  for (const Cell& c : image_.cells[row - 1]) s += char(c.ch);
  return s;
}

void Console::flush() {
  host_.present(image_);
}

Input Console::next_input(int64_t timeout_us) {
  f10_checks_ = 0;  // the first step after a read looks at the input
  // Queued events need no F10 test, because look_for_f10 throws on an armed F10 instead of
  // queueing it.
  if (!queued_.empty()) {
    Input in = queued_.front();
    queued_.pop_front();
    return in;
  }
  // A zero timeout skips the flush, so poll_key flushes once itself before its loop.
  if (timeout_us != 0) flush();
  Input in = host_.wait_input(timeout_us);
  if (in.kind == InputKind::key && f10_armed_ && in.key == key::f10) throw F10Pressed{};
  return in;
}

Input Console::wait_input(int64_t timeout_us) {
  return next_input(timeout_us);
}

std::string Console::poll_key() {
  flush();
  for (;;) {
    Input in = next_input(0);
    if (in.kind == InputKind::none) return {};
    if (in.kind == InputKind::key) return in.key;
  }
}

std::string Console::wait_key() {
  for (;;) {
    Input in = next_input(-1);
    if (in.kind == InputKind::key) return in.key;
  }
}

void Console::arm_f10() {
  f10_armed_ = true;
  host_.set_printer_interrupt(key::f10);
}

void Console::check_f10() {
  // A look costs a system call, so a fast job looks every few steps; a slow
  // one (a slow printer) looks at least every few milliseconds of its steps.
  constexpr unsigned kStepsPerLook = 64;
  constexpr int64_t kLookIntervalUs = 10'000;
  if (!f10_armed_) return;
  const int64_t now = host_.monotonic_us();
  // The counter restarts at 0 after a read and 0 % 64 is 0, so the first step then looks at once.
  // Later steps look on every 64th call or when 10 ms have passed since the last look.
  if (f10_checks_++ % kStepsPerLook != 0 && now - last_f10_look_us_ < kLookIntervalUs) return;
  look_for_f10();
}

void Console::look_for_f10() {
  if (!f10_armed_) return;
  last_f10_look_us_ = host_.monotonic_us();
  for (;;) {
    Input in = host_.wait_input(0);
    if (in.kind == InputKind::none) return;
    if (in.kind == InputKind::key && in.key == key::f10) {
      // Keys typed before F10 are dropped, so they do not reach whatever reads input after the
      // throw.
      queued_.clear();
      throw F10Pressed{};
    }
    queued_.push_back(std::move(in));
  }
}

void Console::discard_keys() {
  queued_.clear();
  // Reads the host directly, so even an armed F10 is thrown away here without an exception.
  while (host_.wait_input(0).kind != InputKind::none) {
  }
}

std::string Console::read_line(std::string_view prompt, std::size_t limit) {
  if (!prompt.empty()) write(prompt);
  std::string text;
  image_.cursor_visible = true;
  // A destructor hides the cursor on every way out, including F10Pressed thrown from wait_key.
  struct HideCursor {
    ScreenImage& image;
    ~HideCursor() { image.cursor_visible = false; }
  } hide{image_};
  for (;;) {
    const std::string k = wait_key();
    if (k == key::enter) return text;
    if (k == key::esc) return key::esc;
    if (k == key::backspace) {
      if (text.empty()) continue;
      text.pop_back();
      // After a wrap the last character sits in column 80 of the row above, so the cursor steps
      // back there before the cell is blanked.
      if (image_.cursor_col > 1) {
        --image_.cursor_col;
      } else if (image_.cursor_row > 1) {
        --image_.cursor_row;
        image_.cursor_col = kCols;
      }
      image_.cells[image_.cursor_row - 1][image_.cursor_col - 1] =
          Cell{' ', uint8_t(fg_ & 15), uint8_t(bg_), (fg_ & 16) != 0};
      continue;
    }
    // Extended keys, control characters and anything beyond the limit are ignored without an echo.
    if (k.size() != 1 || uint8_t(k[0]) < 32 || text.size() >= limit) continue;
    text += k;
    put_char(uint8_t(k[0]));
  }
}

void Console::beep() {
  flush();  // the bell sounds after what was drawn before it
  host_.bell();
}

void Console::pause_us(int64_t us) {
  flush();
  host_.sleep_us(us);
}

// The layout is the 4 magic bytes, 3 bytes per cell and 7 single-byte values, 4 + 6000 + 7 = 6011
// bytes for 25 rows of 80. restore_state must read them in the same order.
std::string Console::save_state() const {
  std::string s(kStateMagic, sizeof kStateMagic);
  for (const auto& row : image_.cells)
    for (const Cell& c : row) {
      s += char(c.ch);
      s += char(c.fg | (c.blink ? 0x10 : 0));
      s += char(c.bg);
    }
  for (int v : {image_.cursor_row, image_.cursor_col, fg_, bg_, scroll_top_, scroll_bottom_,
                int(image_.cursor_visible)})
    s += char(v);
  return s;
}

bool Console::restore_state(std::string_view s) {
  constexpr std::size_t cells = std::size_t(kRows) * kCols * 3;
  // Size and magic are checked before anything is changed, so a refused state leaves the console
  // as it was.
  if (s.size() != sizeof kStateMagic + cells + 7 ||
      std::memcmp(s.data(), kStateMagic, sizeof kStateMagic) != 0)
    return false;
  std::size_t i = sizeof kStateMagic;
  for (auto& row : image_.cells)
    for (Cell& c : row) {
      c.ch = uint8_t(s[i]);
      c.fg = uint8_t(s[i + 1]) & 15;
      c.blink = (uint8_t(s[i + 1]) & 0x10) != 0;
      c.bg = uint8_t(s[i + 2]) & 7;
      i += 3;
    }
  auto next = [&] { return int(uint8_t(s[i++])); };
  const int row = next(), col = next();
  fg_ = next() & 31;
  bg_ = next() & 7;
  const int top = next(), bottom = next();
  if (top >= 1 && bottom <= kRows && top <= bottom) {
    scroll_top_ = top;
    scroll_bottom_ = bottom;
  }
  // move clamps the restored position to the screen, so later cell writes stay inside the image.
  move(row, col);
  image_.cursor_visible = next() != 0;
  return true;
}

char upper_key(const std::string& k) {
  return k.size() == 1 ? upper_char(k[0]) : 0;
}

}  // namespace kv
