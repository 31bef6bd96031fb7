#pragma once
// A Host for tests: scripted input, a fake clock, printer capture and
// recorded program switches. Time passes only when the program waits.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/host.h"
#include "ui/console.h"

namespace kv::test {

// Thrown when the program waits for input without limit and the script is empty.
struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("script ended while waiting for input") {}
};

// Thrown by switch_program, so a test sees the switch without an exec.
struct ProgramSwitched {
  std::string program;
  std::string state;
};

class ScriptedHost : public Host {
 public:
  // Queues keys: each character is one key; use key::extended for others.
  void type(const std::string& chars);
  void press(const std::string& key_text);
  // Queues keys written as one text: character 0 and the character after it
  // are one extended key (key::extended), every other character one key.
  void keys(const std::string& text);
  void click(int buttons = 1);
  // Input that arrives only after `us` of waiting.
  void after(int64_t us);

  void present(const ScreenImage& image) override;
  void scrolled(int top, int bottom) override;
  Input wait_input(int64_t timeout_us) override;
  void bell() override { ++bells; }
  int64_t monotonic_us() override { return now; }
  void sleep_us(int64_t us) override {
    if (on_pause) on_pause();
    now += us;
  }
  LocalDate today() override { return date; }
  double seconds_since_midnight() override { return double(now) / 1e6 + 36000.0; }
  bool printer_send(int port, std::string_view bytes) override;
  bool printer_finish(int port) override;
  void printer_give_up(int port) override;
  std::string printer_failure_reason(int) override { return printer_reason; }
  void set_printer_interrupt(std::string_view key) override { printer_interrupt = key; }
  void switch_program(const std::string& program, std::string_view state) override;
  std::optional<std::string> inherited_state() override { return inherited; }

  std::size_t pending_inputs() const { return inputs_.size(); }

  // Observations and knobs.
  int bells = 0;
  int presents = 0;
  int scrolls = 0;
  int64_t now = 0;
  LocalDate date{6, 7, 1995};
  std::map<int, std::string> printed;  // per port
  int printer_jobs = 0;
  // The printer fails once this many more bytes have been accepted (-1 never).
  long printer_fail_after = -1;
  // What the failing printer says about it (a print command's last line).
  std::string printer_reason;
  // A slow printer: it takes one byte per this many microseconds, and the
  // program waits for it (time passes) until it has taken what was sent, or
  // until the interrupt key comes due; 0 takes everything at once.
  int64_t printer_us_per_byte = 0;
  std::string printer_interrupt;
  std::map<int, std::string> printer_pending;  // sent, not taken yet, per port
  int printer_give_ups = 0;
  std::optional<std::string> inherited;
  // Called when the program waits (for a time or without limit) and no input
  // is queued: it may queue more, or throw to end the run there.
  std::function<void()> on_idle;
  // Called when the program pauses for a time, showing what it has drawn.
  std::function<void()> on_pause;
  // The program may ask for input this many more times (waits and polls)
  // before the script ends (-1: no bound), so a loop that never waits ends.
  long input_budget = -1;
  ScreenImage shown;
  // What was shown when the program last waited for input or time.
  ScreenImage waited;

 private:
  struct Event {
    int64_t at;
    Input input;
  };
  // The slow printer takes from the port's pending bytes while time passes.
  // False when the interrupt key came due first.
  bool printer_take(int port);

  std::deque<Event> inputs_;
  int64_t next_at_ = 0;
};

// Row text of the console (code page 437 bytes) without trailing spaces.
std::string row(const Console& c, int r);
// `n` characters of row r from column col.
std::string text_at(const Console& c, int r, int col, int n);

}  // namespace kv::test
