#pragma once
// The Host on a real terminal: raw mode and the alternate screen, the cell
// grid rendered by changes only, keys and mouse decoded into the PC form,
// the monotonic clock, the bell, the printer devices and the program switch.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/host.h"
#include "platform/locale_charset.h"

namespace kv {

// Start-up failures of the terminal (no terminal on standard input/output).
// The text is one line without the program's name, e.g. "standard input is
// not a terminal"; the caller puts the name in front.
class TerminalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TerminalHost : public Host {
 public:
  // Takes over the terminal (or continues on it after a program switch).
  // Throws TerminalError when standard input or output is not a terminal.
  TerminalHost();
  // Gives the terminal back exactly as it was found.
  ~TerminalHost() override;

  void present(const ScreenImage& image) override;
  void scrolled(int top, int bottom) override;
  Input wait_input(int64_t timeout_us) override;
  void track_mouse(bool on) override;
  void bell() override;
  int64_t monotonic_us() override;
  void sleep_us(int64_t us) override;
  LocalDate today() override;
  double seconds_since_midnight() override;
  bool printer_send(int port, std::string_view bytes) override;
  bool printer_finish(int port) override;
  void printer_give_up(int port) override;
  std::string printer_failure_reason(int port) override;
  void set_printer_interrupt(std::string_view key) override;
  void switch_program(const std::string& program, std::string_view state) override;
  std::optional<std::string> inherited_state() override;

  // Gives the terminal back now (also used before printing an error line).
  void restore_terminal();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kv
