#pragma once
// The 80x25 text console every screen is written on: cells, cursor, current
// colours and scrolling region, text and number output, line input and keys.

#include <deque>
#include <string>
#include <string_view>

#include "core/number_text.h"
#include "core/upper_case.h"
#include "platform/host.h"
#include "ui/display_mode.h"
#include "ui/palette.h"

namespace kv {

// Thrown by the key poll when F10 is pressed after it has been armed; the
// program's main loop catches it and re-enters the menu.
struct F10Pressed {};

// A text at its row and column, for the tables of the screens.
struct ScreenText {
  int row;
  int col;
  std::string_view text;
};

class Console {
 public:
  explicit Console(Host& host);

  Host& host() { return host_; }

  // Display mode 0-4; colour drawing when above 1.
  DisplayMode display_mode() const { return display_mode_; }
  void set_display_mode(DisplayMode mode) { display_mode_ = mode; }
  bool colour() const { return draws_in_colour(display_mode_); }

  // Screen and cursor.
  void clear();
  void move(int row, int col);
  int row() const { return image_.cursor_row; }
  int col() const { return image_.cursor_col; }
  void set_colours(Pair p);
  void use(const Scheme& s) { set_colours(colour() ? s.colour : s.mono); }
  int fg() const { return fg_; }
  int bg() const { return bg_; }
  void set_scroll_region(int top, int bottom);
  int scroll_top() const { return scroll_top_; }
  int scroll_bottom() const { return scroll_bottom_; }

  // Output. Items obey the wrapping rule: an item that does not fit on the
  // rest of the row (and fits on a row) starts on the next row.
  void write(std::string_view text);
  // A line that filled column 80 has already moved to the next row, so its
  // line break adds no second one.
  void write_line(std::string_view text = {});
  void write_number(long value);
  void write_number(float value);
  void line_break();
  void tab(int col);
  // Text at row, col (move, then write).
  void at(int row, int col, std::string_view text);
  void at(const ScreenText& t) { at(t.row, t.col, t.text); }
  // The same in a colour pair, which stays the one in use.
  void at(const Scheme& colours, int row, int col, std::string_view text) {
    use(colours);
    at(row, col, text);
  }
  void at(const Scheme& colours, const ScreenText& t) { at(colours, t.row, t.col, t.text); }
  // `width` spaces at column `col` of every row from first to last.
  void blank_rows(int first, int last, int col, int width);
  void blank_rows(const Scheme& colours, int first, int last, int col, int width) {
    use(colours);
    blank_rows(first, last, col, width);
  }

  // Direct cell access, without the cursor or the current colours.
  const Cell& cell(int row, int col) const { return image_.cells[row - 1][col - 1]; }
  void put_cell(int row, int col, Cell c) { image_.cells[row - 1][col - 1] = c; }
  const ScreenImage& image() const { return image_; }
  std::string row_text(int row) const;  // the row's characters as code page 437 bytes

  // Keys. poll_key returns "" when no key waits; wait_key blocks (in poll,
  // never spinning). Both throw F10Pressed once F10 is armed.
  std::string poll_key();
  std::string wait_key();
  // Waits up to timeout_us for one event (keys checked for F10).
  Input wait_input(int64_t timeout_us);
  void discard_keys();
  // Between two steps of a long job: throws F10Pressed when an armed F10 is
  // waiting; other input stays queued for the next read. Looks at the input
  // only every few calls or milliseconds, so a loop can call it on every step.
  void check_f10();
  // The same look at once, however recent the last one was.
  void look_for_f10();
  // From now on F10 leaves: key reads, steps and printer waits alike.
  void arm_f10();
  bool f10_armed() const { return f10_armed_; }

  // Echoes typed characters at the cursor until Enter; Backspace deletes the
  // last one. ESC alone returns the one-character text ESC.
  std::string read_line(std::string_view prompt = {}, std::size_t limit = 255);

  void beep();
  // Shows the screen and pauses for real time.
  void pause_us(int64_t us);
  // Sends the current image to the host.
  void flush();

  // The console state handed across a program switch.
  std::string save_state() const;
  bool restore_state(std::string_view state);

 private:
  void put_char(uint8_t ch);
  void advance();
  void scroll_region_up();
  void write_raw(std::string_view text);
  Input next_input(int64_t timeout_us);

  Host& host_;
  ScreenImage image_;
  int fg_ = 7;  // 0-31
  int bg_ = 0;  // 0-7
  int scroll_top_ = 1;
  int scroll_bottom_ = kRows;
  DisplayMode display_mode_ = DisplayMode::vga;
  bool f10_armed_ = false;
  bool just_wrapped_ = false;  // the last character filled column 80
  std::deque<Input> queued_;   // read ahead by check_f10
  unsigned f10_checks_ = 0;
  int64_t last_f10_look_us_ = 0;
};

// Sets the scrolling region for a scope and gives the whole screen back at
// its end, also when F10 unwinds through it.
class ScrollRegion {
 public:
  ScrollRegion(Console& console, int top, int bottom) : console_(console) {
    console_.set_scroll_region(top, bottom);
  }
  ~ScrollRegion() { console_.set_scroll_region(1, kRows); }
  ScrollRegion(const ScrollRegion&) = delete;
  ScrollRegion& operator=(const ScrollRegion&) = delete;

 private:
  Console& console_;
};

// Keys in the PC form.
namespace key {
inline const std::string esc = "\x1b";
inline const std::string enter = "\r";
inline const std::string backspace = "\b";
inline std::string extended(int scan) {
  return std::string(1, '\0') + char(scan);
}
inline const std::string f10 = extended(68);
}  // namespace key

// Upper-case form of a one-character key (0 for an extended key).
char upper_key(const std::string& k);

}  // namespace kv
