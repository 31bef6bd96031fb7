#pragma once
// The PC stand-in a program talks to: a text screen, the keyboard and mouse,
// the clock, the speaker, the printer ports and the program switch.
// The terminal host binds it to a real terminal; tests use a scripted host.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

constexpr int kRows = 25;
constexpr int kCols = 80;

// One character cell: a code page 437 character and its PC attribute.
struct Cell {
  uint8_t ch = ' ';
  uint8_t fg = 7;  // 0-15, PC palette order
  uint8_t bg = 0;  // 0-7
  bool blink = false;
  bool operator==(const Cell&) const = default;
};

struct ScreenImage {
  std::array<std::array<Cell, kCols>, kRows> cells{};  // [row-1][col-1]
  int cursor_row = 1;                                  // 1-based
  int cursor_col = 1;
  bool cursor_visible = false;
  bool operator==(const ScreenImage&) const = default;
};

enum class InputKind { none, key, mouse_down, mouse_up };

// One input event. A key is the PC form: one character, or character 0
// followed by the scan code for an extended key.
struct Input {
  InputKind kind = InputKind::none;
  std::string key;
  int buttons = 0;  // mouse_down: the button pressed (1 left, 2 right, 4 middle)
};

struct LocalDate {
  int month = 1;
  int day = 1;
  int year = 2000;
};

class Host {
 public:
  virtual ~Host() = default;

  // Shows the image; a host sends only what changed since the last one.
  virtual void present(const ScreenImage& image) = 0;
  // Rows top..bottom (1-based) of the image moved up one row, the bottom row
  // now blank. Called before the present() that shows the result, so a host
  // can mirror it with the terminal's own scrolling instead of repainting.
  virtual void scrolled(int top, int bottom) = 0;

  // Waits up to timeout_us (negative: without limit) for one input event.
  virtual Input wait_input(int64_t timeout_us) = 0;
  // Mouse buttons are reported (as mouse inputs) from on until off. A
  // terminal tracking the mouse may hold keys back, so only a wait that a
  // click may end has it on.
  virtual void track_mouse(bool on) { (void)on; }
  virtual void bell() = 0;

  virtual int64_t monotonic_us() = 0;
  virtual void sleep_us(int64_t us) = 0;
  virtual LocalDate today() = 0;
  virtual double seconds_since_midnight() = 0;

  // PrintChannel ports 1 to 3 (LPT1: to LPT3:). The host keeps the bytes a device
  // has not taken yet and writes them as it takes them; it waits for the
  // device only while many wait, reading keys meanwhile (they stay queued
  // for wait_input). False reports a printer failure.
  virtual bool printer_send(int port, std::string_view bytes) = 0;
  // Ends what was sent so far as one job: waits until the device has taken
  // every byte, closes it and gives a print command a short while to end (one
  // still running then has its job and finishes on its own). Keys are read
  // meanwhile. False reports a printer failure.
  virtual bool printer_finish(int port) = 0;
  // Ends the job at once (after F10): the bytes the device has not taken yet
  // are given up and nothing is waited for. (A host whose printer takes every
  // byte at once just ends the job.)
  virtual void printer_give_up(int port) { (void)printer_finish(port); }
  // Why the port's last job failed, in the device's own words (a print
  // command's last line of error output), in code page 437; "" when unknown.
  virtual std::string printer_failure_reason(int port) {
    (void)port;
    return {};
  }
  // The key (PC form) that cuts short any wait in printer_send and
  // printer_finish; empty (the start): none. When it is typed during such a
  // wait, the call returns at once without a failure (printer_send with the
  // bytes still queued, printer_finish after giving the rest up), and the key
  // waits for wait_input like any other. (A host that never waits for its
  // printer may ignore it.)
  virtual void set_printer_interrupt(std::string_view key) { (void)key; }

  // Replaces the running program with the sibling executable `program`,
  // handing over `state` (the console's contents). Returns only on failure,
  // with errno telling why.
  virtual void switch_program(const std::string& program, std::string_view state) = 0;
  // The state handed over by the program that switched to this one, if any.
  virtual std::optional<std::string> inherited_state() = 0;
};

}  // namespace kv
