/*
 * Switches the terminal between the user's mode and the program's, from ordinary code and from
 * signal handlers alike. install() stores both modes and both output strings in static memory and
 * sets the handlers, so it must come before take(), which works from that store. give_back()
 * undoes take() on a normal end, a stop, an ending signal or a crash, with terminal_taken telling
 * whether there is anything to undo. Resizes and resumes go as letters through a pipe, which the
 * main loop polls by wake_fd() and empties with take_events().
 */
#include "platform/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kv::terminal_signals {

namespace {

// Fixed buffers, so that a handler can use them without allocating. install() refuses a string of
// 256 bytes or more.
struct Prepared {
  char take[256];
  std::size_t take_length = 0;
  char give_back[256];
  std::size_t give_back_length = 0;
  termios user_mode{};
  termios program_mode{};
};

Prepared prepared;
volatile sig_atomic_t installed = 0;
volatile sig_atomic_t terminal_taken = 0;
// To be taken once in the foreground (given back for Ctrl-Z, or started in the background).
volatile sig_atomic_t take_pending = 0;
int wake_pipe[2] = {-1, -1};
void (*volatile end_hook)() = nullptr;

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGQUIT, SIGSYS};
constexpr int kNoticeSignals[] = {SIGWINCH, SIGCONT};

// An entry holds a saved action only while replaced[] is true for that signal.
struct sigaction previous[NSIG];
bool replaced[NSIG];

// The crash handler runs here, so it still works when the fault is an overflow of the normal
// stack.
char alternate_stack[1 << 16];

void write_all(const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t r = write(STDOUT_FILENO, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return;
    p += r;
    n -= std::size_t(r);
  }
}

// tcsetattr without being stopped when the program runs in the background.
bool set_mode(const termios& mode, int when) {
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  // Changing the mode from the background raises SIGTTOU, which stops a process by default; while
  // it is blocked the call goes through.
  sigprocmask(SIG_BLOCK, &ttou, &old);
  const bool ok = tcsetattr(STDIN_FILENO, when, &mode) == 0;
  sigprocmask(SIG_SETMASK, &old, nullptr);
  return ok;
}

// A terminal that is not the controlling one has no job control: always ours.
bool in_foreground() {
  const pid_t foreground = tcgetpgrp(STDIN_FILENO);
  return foreground < 0 || foreground == getpgrp();
}

void notify(char what) {
  const int saved = errno;
  // The pipe does not block: when it is full the letter is dropped rather than the handler held
  // up.
  if (wake_pipe[1] >= 0) (void)!write(wake_pipe[1], &what, 1);
  errno = saved;
}

// Ends the program by the signal itself, so that whoever waits for it (a
// shell: status 128 + n) sees how it ended.
void on_end(int sig) {
  // Runs inside the signal handler, so the hook may only do what is allowed there.
  if (end_hook) end_hook();
  give_back();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  // A signal is blocked while its own handler runs; without this raise() would leave it pending
  // and _exit() would end the program instead.
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  _exit(128 + sig);  // not reached
}

void on_notice(int sig) {
  notify(sig == SIGWINCH ? 'W' : 'C');
}

void on_stop(int);

void set_handler(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  for (int s : kEndSignals) sigaddset(&sa.sa_mask, s);
  sigaddset(&sa.sa_mask, SIGTSTP);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

void on_stop(int) {
  const int saved = errno;
  // Read before give_back(), which clears the flag.
  const bool was_taken = terminal_taken;
  give_back();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, nullptr);
  sigset_t stop, old;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, &old);
  raise(SIGTSTP);  // suspended here until resumed
  sigprocmask(SIG_SETMASK, &old, nullptr);
  set_handler(SIGTSTP, on_stop, SA_RESTART);
  if (was_taken) {
    // Set before the attempt: after `bg` the take is put off, and retake_in_foreground() finds it
    // still pending.
    take_pending = 1;
    if (in_foreground() && take(true)) take_pending = 0;
  }
  notify('C');
  errno = saved;
}

void on_crash(int sig, siginfo_t* info, void*) {
  const int saved = errno;
  give_back();
  sigaction(sig, &previous[sig], nullptr);
  replaced[sig] = false;
  errno = saved;
  // A fault raised by an instruction happens again on return, now under the
  // previous action; a sent signal is sent again.
  const bool fault = info && info->si_code > 0 && sig != SIGABRT && sig != SIGQUIT && sig != SIGSYS;
  // The signal is still blocked here, so it arrives once the handler returns. A SIGSEGV sent with
  // kill has si_code 0 and takes this path.
  if (!fault) raise(sig);
}

void replace(int sig, const struct sigaction& sa) {
  // Keeps the first saved action, so that a repeated install() does not save our own handler as
  // the previous one.
  if (replaced[sig]) return;
  if (sigaction(sig, &sa, &previous[sig]) == 0) replaced[sig] = true;
}

// Tells install() which signals to leave alone: under nohup, SIGHUP stays ignored.
bool ignored(int sig) {
  struct sigaction now {};
  return sigaction(sig, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

void use_alternate_stack() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
  stack_t ours{};
  ours.ss_sp = alternate_stack;
  ours.ss_size = sizeof alternate_stack;
  sigaltstack(&ours, nullptr);
}

void give_back_at_exit() {
  give_back();
}

}  // namespace

void set_end_hook(void (*hook)()) {
  end_hook = hook;
}

bool install(const termios& user_mode, const termios& program_mode, std::string_view take_output,
             std::string_view give_back_output) {
  // Both checks come before any change, so on failure the handlers and the prepared data stay as
  // they were.
  if (take_output.size() >= sizeof prepared.take ||
      give_back_output.size() >= sizeof prepared.give_back)
    return false;
  if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  std::memcpy(prepared.take, take_output.data(), take_output.size());
  prepared.take_length = take_output.size();
  std::memcpy(prepared.give_back, give_back_output.data(), give_back_output.size());
  prepared.give_back_length = give_back_output.size();
  prepared.user_mode = user_mode;
  prepared.program_mode = program_mode;

  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  for (int s : kEndSignals) sigaddset(&sa.sa_mask, s);
  sigaddset(&sa.sa_mask, SIGTSTP);
  sa.sa_handler = on_end;
  for (int s : kEndSignals)
    if (!ignored(s)) replace(s, sa);
  sa.sa_handler = on_stop;
  sa.sa_flags = SA_RESTART;
  if (!ignored(SIGTSTP)) replace(SIGTSTP, sa);
  sa.sa_handler = on_notice;
  for (int s : kNoticeSignals) replace(s, sa);

  use_alternate_stack();
  struct sigaction crash {};
  sigemptyset(&crash.sa_mask);
  crash.sa_sigaction = on_crash;
  crash.sa_flags = SA_SIGINFO | SA_ONSTACK;
  for (int s : kCrashSignals) replace(s, crash);

  // The static registers the exit function once, however often install() runs.
  static const bool at_exit = std::atexit(give_back_at_exit) == 0;
  (void)at_exit;
  installed = 1;
  return true;
}

namespace {

sigset_t switch_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kEndSignals) sigaddset(&set, s);
  sigaddset(&set, SIGTSTP);
  return set;
}

}  // namespace

// The mask and the signals pending under it survive exec, while handlers do not. A Ctrl-C during
// the switch thus waits until the next program has its own handlers and calls
// release_held_signals().
void hold_signals_for_switch() {
  const sigset_t set = switch_signals();
  sigprocmask(SIG_BLOCK, &set, nullptr);
}

void release_held_signals() {
  const sigset_t set = switch_signals();
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void uninstall() {
  installed = 0;
  for (int sig = 1; sig < NSIG; ++sig)
    if (replaced[sig]) {
      sigaction(sig, &previous[sig], nullptr);
      replaced[sig] = false;
    }
  // Closed after the handlers are gone, so none writes to a closed descriptor; -1 lets install()
  // open a new pipe.
  for (int& fd : wake_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

// True in the background too, where nothing is sent and the take is only marked as pending.
// Without `announce` just the mode is set, for a screen the previous program left ready.
bool take(bool announce) {
  if (!in_foreground()) {
    take_pending = 1;
    return true;
  }
  if (!set_mode(prepared.program_mode, TCSADRAIN)) return false;
  if (announce) write_all(prepared.take, prepared.take_length);
  terminal_taken = 1;
  return true;
}

void give_back() {
  if (!terminal_taken) return;
  // A later call, such as the one at exit, then does nothing.
  terminal_taken = 0;
  const int saved = errno;
  write_all(prepared.give_back, prepared.give_back_length);
  set_mode(prepared.user_mode, TCSANOW);
  errno = saved;
}

bool taken() {
  return terminal_taken;
}

bool owned() {
  return terminal_taken && in_foreground();
}

bool retake_after_resume() {
  if (!installed) return false;
  if (take_pending) {
    if (!in_foreground() || !take(true)) return false;
    take_pending = 0;
    return true;
  }
  // Stopped without Ctrl-Z (SIGSTOP): the shell may have changed the mode meanwhile.
  if (terminal_taken && in_foreground()) set_mode(prepared.program_mode, TCSADRAIN);
  return terminal_taken;
}

bool retake_in_foreground() {
  if (!installed || !take_pending || !in_foreground() || !take(true)) return false;
  take_pending = 0;
  return true;
}

int wake_fd() {
  return wake_pipe[0];
}

// Empties the pipe and folds repeats: "WWC" gives one resize and one resume.
Events take_events() {
  Events e;
  char buf[64];
  for (;;) {
    const ssize_t n = read(wake_pipe[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (buf[i] == 'W') e.resized = true;
      if (buf[i] == 'C') e.resumed = true;
    }
  }
  return e;
}

}  // namespace kv::terminal_signals
