/*
 * Plays a queue of timed input events against a clock that moves when the program waits, pauses or
 * feeds a slow printer. The queueing methods stamp events with next_at_, and wait_input hands them
 * out in order, moving now forward to an event that lies ahead. Printer bytes go through
 * printer_pending into printed, and the slow path shares the clock and the event queue, so a
 * queued key can cut a print short.
 */
#include "support/scripted_host.h"

#include <algorithm>

namespace kv::test {

void ScriptedHost::type(const std::string& chars) {
  for (char c : chars) press(std::string(1, c));
}

void ScriptedHost::press(const std::string& key_text) {
  inputs_.push_back({next_at_, Input{InputKind::key, key_text, 0}});
}

void ScriptedHost::keys(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Character 0 takes its follower along, so the four characters a, 0, H, b make three keys.
    const std::size_t n = text[i] == '\0' ? 2 : 1;
    press(text.substr(i, n));
    i += n - 1;
  }
}

void ScriptedHost::click(int buttons) {
  inputs_.push_back({next_at_, Input{InputKind::mouse_down, "", buttons}});
  inputs_.push_back({next_at_, Input{InputKind::mouse_up, "", 0}});
}

void ScriptedHost::after(int64_t us) {
  // Delays add up from the later of last stamp and clock: after(10) gives 10 at time 0, but 60
  // once the clock stands at 50.
  next_at_ = std::max(next_at_, now) + us;
}

void ScriptedHost::present(const ScreenImage& image) {
  shown = image;
  ++presents;
}

void ScriptedHost::scrolled(int, int) {
  ++scrolls;
}

Input ScriptedHost::wait_input(int64_t timeout_us) {
  if (input_budget >= 0 && input_budget-- == 0) throw ScriptEnded();
  if (timeout_us != 0) waited = shown;
  // This runs before the queue is looked at, so a key it adds is served by this same call.
  if (timeout_us != 0 && inputs_.empty() && on_idle) on_idle();
  if (!inputs_.empty()) {
    const Event& e = inputs_.front();
    if (e.at <= now) {
      Input in = e.input;
      inputs_.pop_front();
      return in;
    }
    if (timeout_us < 0 || now + timeout_us >= e.at) {
      now = e.at;
      Input in = e.input;
      inputs_.pop_front();
      return in;
    }
  }
  if (timeout_us < 0) throw ScriptEnded();
  now += timeout_us;
  return {};
}

bool ScriptedHost::printer_send(int port, std::string_view bytes) {
  if (printer_fail_after >= 0) {
    // With 5 bytes left, a send of 8 prints 5 and fails; a send of 5 passes, and the next one
    // fails.
    if (long(bytes.size()) > printer_fail_after || printer_fail_after == 0) {
      printed[port].append(bytes.substr(0, std::size_t(printer_fail_after)));
      printer_fail_after = -1;
      printer_pending.erase(port);
      return false;
    }
    printer_fail_after -= long(bytes.size());
  }
  printer_pending[port].append(bytes);
  printer_take(port);
  return true;
}

bool ScriptedHost::printer_take(int port) {
  std::string& pending = printer_pending[port];
  if (printer_us_per_byte <= 0) {
    printed[port].append(pending);
    pending.clear();
    return true;
  }
  int64_t until = now + int64_t(pending.size()) * printer_us_per_byte;
  bool interrupted = false;
  for (const Event& e : inputs_)
    if (!printer_interrupt.empty() && e.at > now && e.at <= until &&
        e.input.kind == InputKind::key && e.input.key == printer_interrupt) {
      until = e.at;
      interrupted = true;
      break;
    }
  // Ten bytes at 100 us each need 1000 us; an interrupt key due after 350 us lets three through.
  const std::size_t taken =
      std::min(pending.size(), std::size_t((until - now) / printer_us_per_byte));
  now = until;
  printed[port].append(pending, 0, taken);
  pending.erase(0, taken);
  return !interrupted;
}

bool ScriptedHost::printer_finish(int port) {
  if (!printer_take(port)) printer_pending.erase(port);
  ++printer_jobs;
  return true;
}

void ScriptedHost::printer_give_up(int port) {
  printer_pending.erase(port);
  ++printer_give_ups;
}

void ScriptedHost::switch_program(const std::string& program, std::string_view state) {
  throw ProgramSwitched{program, std::string(state)};
}

std::string row(const Console& c, int r) {
  std::string s = c.row_text(r);
  // On a blank row the search gives npos, and npos + 1 is 0, so the whole text goes.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::string text_at(const Console& c, int r, int col, int n) {
  return c.row_text(r).substr(std::size_t(col - 1), std::size_t(n));
}

}  // namespace kv::test
