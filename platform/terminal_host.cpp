#include "platform/terminal_host.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/local_clock.h"
#include "platform/printer_device.h"
#include "platform/program_switch.h"
#include "platform/screen_renderer.h"
#include "platform/terminal_signals.h"

namespace kv {

namespace {

namespace sig = terminal_signals;

// Terminal modes: alternate screen; no autowrap, so the last cell never
// scrolls; cursor hidden.
constexpr std::string_view kAlternateScreen = "\x1b[?1049h";
constexpr std::string_view kModes = "\x1b[?7l\x1b[?25l";
// Mouse buttons reported in SGR form, only while a click may end a wait:
// GNU screen, with the mouse tracked, holds a lone ESC back until the next key.
constexpr std::string_view kTrackMouse = "\x1b[?1000h\x1b[?1006h";
constexpr std::string_view kIgnoreMouse = "\x1b[?1006l\x1b[?1000l";
// CAN first ends any sequence a frame was cut off in.
constexpr std::string_view kResetModes = "\x18\x1b[0m\x1b[r\x1b[?1006l\x1b[?1000l\x1b[?7h\x1b[?25h";
// The terminal's own text set in G0, after the line-drawing set.
constexpr std::string_view kTextCharacterSet = "\x1b(B";
constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";
// The Linux console has no alternate screen: clear what the program drew.
constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";

constexpr std::string_view kTooSmall = "Please make the terminal at least 80x25";

// How often a program put into the background looks whether it is back.
constexpr int64_t kForegroundLookUs = 250'000;

// Input decoded but not yet taken stops reading the terminal beyond this.
constexpr std::size_t kInputBacklog = 4096;

int64_t clock_us(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return int64_t(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

int64_t now_us() {
  return clock_us(CLOCK_MONOTONIC);
}

// Raw input (each byte as it comes, no echo, no translation) with the
// interrupt and suspend keys still signals; Ctrl-\ is just a key.
termios program_mode(const termios& user) {
  termios t = user;
  t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_oflag &= ~tcflag_t(OPOST);
  t.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | IEXTEN);
  t.c_lflag |= ISIG;
  t.c_cflag &= ~tcflag_t(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  t.c_cc[VQUIT] = _POSIX_VDISABLE;
  return t;
}

bool linux_console() {
  const char* t = std::getenv("TERM");
  return t && std::strncmp(t, "linux", 5) == 0;
}

// Writes everything, waiting when the terminal does not take more yet.
void write_out(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(std::size_t(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{STDOUT_FILENO, POLLOUT, 0};
      poll(&p, 1, 100);
    } else {
      return;  // the terminal is gone
    }
  }
}

}  // namespace

struct TerminalHost::Impl {
  Impl(ColourDepth depth, Charset charset, const InputCharset& input)
      : screen(depth, charset), input_charset(input), keys(input) {}

  ScreenRenderer screen;
  InputCharset input_charset;
  KeyDecoder keys;
  PrinterDevices printers;
  ScreenImage last_image;
  bool have_image = false;
  bool active = false;
  bool too_small = false;
  termios user_mode{};
  std::optional<std::string> inherited;
  std::string printer_interrupt;  // the key that cuts a printer wait short
  // Mouse tracking asked for, and sent to the terminal. It follows the
  // request when input is next waited for, so that a wait taken up again at
  // once (the logo's frames) sends nothing.
  bool mouse_wanted = false, mouse_sent = false;
  void send_mouse_mode() {
    if (mouse_wanted == mouse_sent || !ours()) return;
    write_out(mouse_wanted ? kTrackMouse : kIgnoreMouse);
    mouse_sent = mouse_wanted;
  }

  // The terminal is not ours while the program runs in the background after
  // Ctrl-Z and `bg`: nothing is read or drawn until it is taken again on `fg`.
  static bool ours() { return sig::owned(); }
  void flush_pending() {
    if (!too_small && ours()) write_out(screen.take_pending());
  }
  void show(const ScreenImage& image) {
    if (ours())
      write_out(screen.frame(image));
    else
      screen.invalidate();
  }
  void check_size();
  void handle_events();
  bool read_keys();
  bool wait_for(int64_t until_us, bool read_input, pollfd* extra = nullptr);
  bool wait_for_printer(pollfd& p, int timeout_ms);
  void wait_until_big_enough();
  [[noreturn]] void hang_up();
};

// Shows the last image anew, or the notice when the terminal is too small.
void TerminalHost::Impl::check_size() {
  if (!ours()) {
    screen.invalidate();
    return;
  }
  if (mouse_sent) write_out(kTrackMouse);  // again after the terminal was given back
  winsize ws{};
  const bool known = ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0;
  too_small = known && (ws.ws_col < kCols || ws.ws_row < kRows);
  screen.invalidate();
  if (too_small) {
    std::string notice = screen.plain_colours() + "\x1b[2J\x1b[H";
    notice += kTooSmall;
    write_out(notice);
  } else if (have_image) {
    show(last_image);
  } else {
    write_out(screen.plain_colours() + "\x1b[2J");
  }
}

void TerminalHost::Impl::handle_events() {
  const sig::Events e = sig::take_events();
  if (e.resumed) sig::retake_after_resume();
  if (e.resized || e.resumed) check_size();
}

void TerminalHost::Impl::hang_up() {
  PrinterDevices::stop_unfinished_jobs_now();
  sig::give_back();
  _exit(0);
}

// True when the printer's interrupt key was among the keys read.
bool TerminalHost::Impl::read_keys() {
  char buf[4096];
  const std::size_t before = keys.queued();
  const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
  if (n > 0) {
    keys.feed(std::string_view(buf, std::size_t(n)), now_us());
    if (const auto p = keys.take_position_report()) screen.position_reported(p->row, p->col);
    if (keys.take_refused() > 0) {  // a character code page 437 lacks: refused as unused keys are
      screen.bell();
      flush_pending();
    }
    return !printer_interrupt.empty() && keys.queued_since(before, printer_interrupt);
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
    hang_up();  // the terminal has gone away
  }
  return false;
}

// Blocks until until_us (negative: without limit), a signal's news, with
// read_input bytes from the terminal, or `extra` (when given) ready; handles
// what came, and reaps print commands that have ended. True when the
// printer's interrupt key was among the keys read.
bool TerminalHost::Impl::wait_for(int64_t until_us, bool read_input, pollfd* extra) {
  const bool owned = ours();
  read_input = read_input && owned;
  if (!owned) {  // given away for Ctrl-Z: look for `fg` now and then
    const int64_t look = now_us() + kForegroundLookUs;
    until_us = until_us < 0 ? look : std::min(until_us, look);
  }
  // A descriptor of -1 is not looked at.
  std::vector<pollfd> fds = {{sig::wake_fd(), POLLIN, 0},
                             {read_input ? STDIN_FILENO : -1, POLLIN, 0},
                             {extra ? extra->fd : -1, extra ? extra->events : short(0), 0}};
  for (int fd : printers.lingering_fds()) fds.push_back({fd, POLLIN, 0});
  timespec ts{};
  timespec* timeout = nullptr;
  if (until_us >= 0) {
    const int64_t left = std::max<int64_t>(0, until_us - now_us());
    ts.tv_sec = time_t(left / 1'000'000);
    ts.tv_nsec = long(left % 1'000'000) * 1000;
    timeout = &ts;
  }
  const int ready = ppoll(fds.data(), fds.size(), timeout, nullptr);
  if (!owned && sig::retake_in_foreground()) check_size();
  printers.reap();
  if (ready <= 0) return false;
  if (extra) extra->revents = fds[2].revents;
  if (fds[0].revents) handle_events();
  return read_input && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) && read_keys();
}

// A wait of the printer devices: keys typed meanwhile are read and kept.
bool TerminalHost::Impl::wait_for_printer(pollfd& p, int timeout_ms) {
  if (!active) {
    if (poll(&p, 1, timeout_ms) < 0) p.revents = 0;
    return false;
  }
  flush_pending();
  const int64_t until = now_us() + int64_t(timeout_ms) * 1000;
  for (;;) {
    p.revents = 0;
    if (wait_for(until, keys.queued() < kInputBacklog, &p)) return true;
    if (p.revents || now_us() >= until) return false;
  }
}

// While the notice shows, the program waits; typed keys are dropped.
void TerminalHost::Impl::wait_until_big_enough() {
  while (too_small) {
    wait_for(-1, true);
    keys = KeyDecoder(input_charset);
  }
}

TerminalHost::TerminalHost() {
  if (!isatty(STDIN_FILENO)) throw TerminalError("standard input is not a terminal");
  if (!isatty(STDOUT_FILENO)) throw TerminalError("standard output is not a terminal");
  const char* term = std::getenv("TERM");
  const TerminfoFacts terminfo = terminfo_facts(term ? term : "");
  const std::optional<ColourDepth> depth = colour_depth(term, std::getenv("COLORTERM"), terminfo);
  if (!depth && term && *term)
    throw TerminalError("the terminal type TERM=" + std::string(term) + " cannot show the screen");
  if (!depth) throw TerminalError("the terminal type is unknown (TERM is not set)");
  const LocaleCharset locale = locale_charset();
  const Charset charset = locale.utf8 ? Charset::utf8 : Charset::ascii;
  impl_ = std::make_unique<Impl>(*depth, charset, locale.input);
  impl_->screen.set_erase_in_colour(terminfo.erases_in_colour);
  std::optional<Handover> handover = take_inherited_handover();
  termios current{};
  if (tcgetattr(STDIN_FILENO, &current) != 0)
    throw TerminalError(std::string("cannot use the terminal: ") + std::strerror(errno));
  Impl& s = *impl_;
  s.user_mode = handover && handover->original_mode ? *handover->original_mode : current;
  std::string give_back(kResetModes);
  if (charset == Charset::ascii) give_back += kTextCharacterSet;
  if (linux_console()) give_back += kClearScreen;
  give_back += kLeaveAlternateScreen;
  if (!sig::install(s.user_mode, program_mode(s.user_mode),
                    std::string(kAlternateScreen) + std::string(kModes), give_back) ||
      !sig::take(!handover)) {
    const int error = errno;
    sig::uninstall();
    throw TerminalError(std::string("cannot use the terminal: ") + std::strerror(error));
  }
  s.active = true;
  sig::set_end_hook(PrinterDevices::stop_unfinished_jobs_now);
  sig::release_held_signals();  // held by the program that switched to this one
  s.printers.set_waiter(
      [&s](pollfd& p, int timeout_ms) { return s.wait_for_printer(p, timeout_ms); });
  s.printers.adopt_inherited();
  if (handover) {
    // The previous program left the screen as the handover says: carry on from it.
    s.screen.prime(handover->shadow);
    s.screen.queue_repeat_probe();
    s.inherited = std::move(handover->state);
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 &&
        (ws.ws_col < kCols || ws.ws_row < kRows))
      s.check_size();
  } else {
    s.check_size();
    s.screen.queue_repeat_probe();
  }
}

TerminalHost::~TerminalHost() {
  restore_terminal();
}

void TerminalHost::restore_terminal() {
  Impl& s = *impl_;
  if (!s.active) return;
  s.active = false;
  sig::give_back();
  sig::uninstall();
}

void TerminalHost::present(const ScreenImage& image) {
  Impl& s = *impl_;
  if (!s.active) return;
  s.last_image = image;
  s.have_image = true;
  if (s.too_small) {
    s.wait_until_big_enough();  // shows the image once the terminal is large enough
    return;
  }
  s.show(image);
}

void TerminalHost::scrolled(int top, int bottom) {
  impl_->screen.scrolled(top, bottom);
}

Input TerminalHost::wait_input(int64_t timeout_us) {
  Impl& s = *impl_;
  if (!s.active) return {};
  s.wait_until_big_enough();
  s.flush_pending();
  s.send_mouse_mode();
  const int64_t until = timeout_us < 0 ? -1 : now_us() + timeout_us;
  for (bool looked = false;; looked = true) {
    s.keys.advance(now_us());
    if (s.keys.ready()) return s.keys.next();
    if (looked && until >= 0 && now_us() >= until) return {};
    int64_t wake = until;
    if (const auto d = s.keys.deadline()) wake = wake < 0 ? *d : std::min(wake, *d);
    s.wait_for(wake, true);
    if (s.too_small) s.wait_until_big_enough();
  }
}

void TerminalHost::track_mouse(bool on) {
  impl_->mouse_wanted = on;
}

void TerminalHost::bell() {
  impl_->screen.bell();
}

int64_t TerminalHost::monotonic_us() {
  return now_us();
}

void TerminalHost::sleep_us(int64_t us) {
  Impl& s = *impl_;
  if (s.active) {
    s.flush_pending();
    s.send_mouse_mode();
  }
  const int64_t until = now_us() + std::max<int64_t>(us, 0);
  while (now_us() < until) {
    if (!s.active) {
      const int64_t left = until - now_us();
      timespec ts{time_t(left / 1'000'000), long(left % 1'000'000) * 1000};
      nanosleep(&ts, nullptr);
      continue;
    }
    // Keys typed meanwhile are read with the time they came (for ESC) and kept.
    s.wait_for(until, s.keys.queued() < kInputBacklog);
  }
}

LocalDate TerminalHost::today() {
  return local_today();
}

double TerminalHost::seconds_since_midnight() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  const double seconds =
      local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ts.tv_nsec / 1e9;
  return std::floor(seconds * 18.2) / 18.2;  // the PC clock's tick
}

bool TerminalHost::printer_send(int port, std::string_view bytes) {
  return impl_->printers.send(port, bytes);
}

bool TerminalHost::printer_finish(int port) {
  return impl_->printers.finish(port);
}

std::string TerminalHost::printer_failure_reason(int port) {
  return impl_->printers.failure_reason(port);
}

void TerminalHost::printer_give_up(int port) {
  impl_->printers.give_up(port);
}

void TerminalHost::set_printer_interrupt(std::string_view key) {
  impl_->printer_interrupt = key;
}

void TerminalHost::switch_program(const std::string& program, std::string_view state) {
  Impl& s = *impl_;
  if (!s.active || !is_plain_program_name(program)) {
    errno = EINVAL;
    return;
  }
  s.flush_pending();  // the shadow already counts queued scrolls as done
  if (s.too_small) s.screen.invalidate();
  Handover h{std::string(state), s.screen.shadow(), s.user_mode};
  const int fd = make_handover_file(encode_handover(h));
  if (fd < 0) return;
  s.printers.keep_across_exec();
  sig::hold_signals_for_switch();
  exec_sibling(executable_directory(), program, fd);
  // Still here: the switch failed; carry on as before, with errno telling why.
  const int error = errno;
  sig::release_held_signals();
  close(fd);
  s.printers.adopt_inherited();
  errno = error;
}

std::optional<std::string> TerminalHost::inherited_state() {
  return impl_->inherited;
}

}  // namespace kv
