#include "platform/printer_device.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>

#include "platform/cp437_text.h"
#include "platform/program_switch.h"

namespace kv {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPorts = 3;

bool valid_port(int port) {
  return port >= 1 && port <= kPorts;
}

// Writing to a print command that has gone away must report a failure, not
// end the program.
void ignore_sigpipe() {
  static const bool done = [] {
    struct sigaction sa {};
    sa.sa_handler = SIG_IGN;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGPIPE, &sa, nullptr);
    return true;
  }();
  (void)done;
}

int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
      .count();
}

bool set_nonblocking(int fd) {
  const int fl = ::fcntl(fd, F_GETFL);
  return fl >= 0 && ::fcntl(fd, F_SETFL, fl | O_NONBLOCK) == 0;
}

bool set_cloexec(int fd, bool on) {
  const int fl = ::fcntl(fd, F_GETFD);
  if (fl < 0) return false;
  return ::fcntl(fd, F_SETFD, on ? (fl | FD_CLOEXEC) : (fl & ~FD_CLOEXEC)) == 0;
}

std::string handover_variable(int port) {
  return "KV45_LPT_FD" + std::to_string(port);
}

// The commands left running, handed across exec as "pid,pid,...".
constexpr const char* kLingeringVariable = "KV45_LPT_LINGERING";

// A pipe holds this much of a job that its command has not read yet: little,
// so that what a slow command has not taken can still be given up.
constexpr int kPipeSize = 4096;

// How much of a command's error output is looked at for its last line.
constexpr off_t kReasonTail = 4096;
// How long a command stopped by SIGTERM may take to end before SIGKILL.
constexpr int kStopGraceMs = 1000;
// How often a command that has unread bytes in its pipe is looked at.
constexpr int kReadCheckMs = 5;

// The process groups of the commands whose jobs are not finished, so that an
// ending signal's handler can stop them: a job cut short by the program's
// end must not reach its command as a clean end of input.
constexpr int kJobSlots = 16;
std::atomic<int> unfinished_jobs[kJobSlots];
static_assert(std::atomic<int>::is_always_lock_free);

void note_unfinished(int pid) {
  for (std::atomic<int>& slot : unfinished_jobs) {
    int empty = 0;
    if (slot.compare_exchange_strong(empty, pid)) return;
  }
}

void forget_unfinished(int pid) {
  for (std::atomic<int>& slot : unfinished_jobs) {
    int expected = pid;
    slot.compare_exchange_strong(expected, 0);
  }
}

// Asks the command and everything it started to stop; a spooler then
// cancels the job instead of printing what it has received.
void terminate_group(int pid) {
  ::kill(-pid, SIGTERM);
  ::kill(pid, SIGTERM);
}

// The child side of a print command: the pipe on standard input, standard
// output to /dev/null and standard error to `err_fd` (the terminal belongs to
// the program), no other descriptors, default signals, its own process group
// so that the whole command can be stopped. Only async-signal-safe calls
// between fork and exec.
[[noreturn]] void exec_command(int read_end, int err_fd, const char* command, int max_fd) {
  ::setpgid(0, 0);
  if (read_end != STDIN_FILENO) ::dup2(read_end, STDIN_FILENO);
  const int null_fd = ::open("/dev/null", O_WRONLY);
  if (null_fd >= 0) ::dup2(null_fd, STDOUT_FILENO);
  if (err_fd >= 0)
    ::dup2(err_fd, STDERR_FILENO);
  else if (null_fd >= 0)
    ::dup2(null_fd, STDERR_FILENO);
  if (::close_range(3, ~0U, 0) != 0)
    for (int fd = 3; fd < max_fd; ++fd) ::close(fd);
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &sa, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
  ::_exit(127);
}

int descriptor_limit() {
  struct rlimit rl {};
  if (::getrlimit(RLIMIT_NOFILE, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY) return 4096;
  return int(rl.rlim_cur < 65536 ? rl.rlim_cur : 65536);
}

// The child's wait status once it has ended, -1 while it still runs. A child
// that someone else has reaped already counts as ended well.
int reap_if_ended(int pid) {
  int status = 0, r;
  do r = ::waitpid(pid, &status, WNOHANG);
  while (r < 0 && errno == EINTR);
  if (r == 0) return -1;
  return r == pid ? status : 0;
}

// A descriptor that becomes readable when the process ends, or -1.
int pidfd_of(int pid) {
#ifdef SYS_pidfd_open
  return int(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

// True once the child has ended (reaped or not); a child someone else has
// reaped counts as ended.
bool has_ended(int pid) {
  siginfo_t info{};
  return ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == pid;
}

// Stops the command and everything it started, and reaps it: SIGTERM first,
// SIGKILL for what is left after a short grace.
void stop_child(int pid) {
  terminate_group(pid);
  const int pidfd = pidfd_of(pid);
  for (int waited = 0; waited < kStopGraceMs && !has_ended(pid); waited += kReadCheckMs) {
    pollfd p{pidfd, POLLIN, 0};
    ::poll(&p, 1, kReadCheckMs);
  }
  if (pidfd >= 0) ::close(pidfd);
  ::kill(-pid, SIGKILL);
  ::kill(pid, SIGKILL);
  int status;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// Bytes written into the pipe that its command has not read yet.
int unread_bytes(int fd) {
  int n = 0;
  return ::ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}

// The last line of what a command wrote to its standard error, in code page
// 437, without control characters and surrounding blanks; "" when none.
std::string last_line_of(int fd) {
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size <= 0) return {};
  const off_t from = std::max<off_t>(0, st.st_size - kReasonTail);
  std::string text(std::size_t(st.st_size - from), '\0');
  const ssize_t n = ::pread(fd, text.data(), text.size(), from);
  if (n <= 0) return {};
  text.resize(std::size_t(n));
  for (char& c : text)
    if ((uint8_t(c) < 0x20 && c != '\n') || c == 0x7F) c = ' ';
  const std::size_t end = text.find_last_not_of(" \n");
  if (end == std::string::npos) return {};
  text.resize(end + 1);
  const std::size_t line_break = text.rfind('\n');
  std::size_t i = text.find_first_not_of(' ', line_break == std::string::npos ? 0 : line_break + 1);
  return *cp437_from_utf8(std::string_view(text).substr(i), Utf8Reading::lenient);
}

// True when pid is a child of this process (running, or ended and not yet
// reaped), so it may be waited for and stopped.
bool is_own_child(int pid) {
  if (pid <= 0) return false;
  siginfo_t info{};
  return ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

bool poll_only(pollfd& p, int timeout_ms) {
  if (::poll(&p, 1, timeout_ms) < 0) p.revents = 0;
  return false;
}

}  // namespace

PrinterDevices::PrinterDevices() : waiter_(poll_only) {}

PrinterDevices::~PrinterDevices() {
  // What is queued still goes out; a print command still running then gets
  // its end of input and finishes alone.
  waiter_ = poll_only;
  for (Device& d : devices_)
    if (d.fd >= 0 && d.pdf) {
      abandon_device(d);  // a PDF job that never ended leaves no file
    } else if (d.fd >= 0) {
      write_pending(d, 0);
      ::close(d.fd);
      if (d.err_fd >= 0) ::close(d.err_fd);
    }
  for (const Lingering& l : lingering_)
    if (l.pidfd >= 0) ::close(l.pidfd);
}

void PrinterDevices::set_waiter(Waiter waiter) {
  waiter_ = waiter ? std::move(waiter) : Waiter(poll_only);
}

std::string PrinterDevices::binding(int port) {
  const std::string name = "KV45_LPT" + std::to_string(port);
  const char* value = std::getenv(name.c_str());
  if (value && *value) return value;
  return "LPT" + std::to_string(port) + ".PRN";
}

bool PrinterDevices::is_open(int port) const {
  return valid_port(port) && devices_[port - 1].fd >= 0;
}

bool PrinterDevices::send(int port, std::string_view bytes) {
  if (!valid_port(port)) return false;
  reap();
  Device& d = devices_[port - 1];
  if (d.fd < 0 && !open_device(port, d)) return false;
  if (d.pending.empty()) d.last_progress_ms = now_ms();
  d.pending.append(bytes);
  if (write_pending(d, kBacklog) != Progress::failed) return true;
  abandon_device(d);
  return false;
}

bool PrinterDevices::finish(int port) {
  if (!valid_port(port)) return false;
  reap();
  Device& d = devices_[port - 1];
  return d.fd < 0 || end_job(d);
}

void PrinterDevices::give_up(int port) {
  if (valid_port(port)) give_up_device(devices_[port - 1]);
}

std::string PrinterDevices::failure_reason(int port) const {
  return valid_port(port) ? devices_[port - 1].failure_reason : std::string();
}

void PrinterDevices::stop_unfinished_jobs_now() {
  for (const std::atomic<int>& slot : unfinished_jobs)
    if (const int pid = slot.load(); pid > 0) terminate_group(pid);
}

void PrinterDevices::give_up_device(Device& d) {
  d.pending.clear();
  // Stopped before its input ends, the command never takes the half job as
  // a whole one.
  if (d.pid > 0 && !has_ended(d.pid)) terminate_group(d.pid);
  if (d.fd >= 0) ::close(d.fd);
  d.fd = -1;
  d.pdf.reset();
  if (d.pid > 0 && reap_if_ended(d.pid) < 0) linger(d.pid);
  end_command(d);
}

void PrinterDevices::end_command(Device& d) {
  if (d.err_fd >= 0) ::close(d.err_fd);
  d.err_fd = -1;
  if (d.pid > 0) forget_unfinished(d.pid);
  d.pid = -1;
}

bool PrinterDevices::end_job(Device& d) {
  const Progress p = write_pending(d, 0);
  if (p == Progress::failed) {
    abandon_device(d);
    return false;
  }
  if (p == Progress::interrupted) {
    give_up_device(d);
    return true;
  }
  const Progress read = wait_until_read(d);
  if (read == Progress::failed) {
    abandon_device(d);
    return false;
  }
  if (read == Progress::interrupted) {
    give_up_device(d);
    return true;
  }
  bool ok = ::close(d.fd) == 0 || errno == EINTR;
  d.fd = -1;
  d.pdf.reset();
  if (d.pid > 0 && !wait_for_command(d.pid)) {
    ok = false;
    d.failure_reason = last_line_of(d.err_fd);
  }
  end_command(d);
  return ok;
}

// A command that still runs while its pipe holds bytes it has not read has
// not taken its job yet, however small the job: it counts as a device that
// makes no progress until it reads.
PrinterDevices::Progress PrinterDevices::wait_until_read(Device& d) {
  if (d.pid <= 0) return Progress::done;
  int unread = unread_bytes(d.fd);
  if (unread == 0) return Progress::done;
  const int pidfd = pidfd_of(d.pid);
  Progress result = Progress::done;
  while (unread > 0 && !has_ended(d.pid)) {
    const int64_t left = stall_limit_ms_ - (now_ms() - d.last_progress_ms);
    if (left <= 0) {
      result = Progress::failed;
      break;
    }
    pollfd p{pidfd, POLLIN, 0};
    if (waiter_(p, int(std::min<int64_t>(left, kReadCheckMs)))) {
      result = Progress::interrupted;
      break;
    }
    const int now_unread = unread_bytes(d.fd);
    if (now_unread < unread) d.last_progress_ms = now_ms();
    unread = now_unread;
  }
  if (pidfd >= 0) ::close(pidfd);
  return result;
}

void PrinterDevices::linger(int pid) {
  lingering_.push_back({pid, pidfd_of(pid)});
}

void PrinterDevices::reap() {
  std::erase_if(lingering_, [](const Lingering& l) {
    if (reap_if_ended(l.pid) < 0) return false;
    if (l.pidfd >= 0) ::close(l.pidfd);
    return true;
  });
}

std::vector<int> PrinterDevices::lingering_fds() const {
  std::vector<int> fds;
  for (const Lingering& l : lingering_)
    if (l.pidfd >= 0) fds.push_back(l.pidfd);
  return fds;
}

bool PrinterDevices::open_device(int port, Device& d) {
  ignore_sigpipe();
  d.failure_reason.clear();
  const std::string where = binding(port);
  if (where.front() == '|') return start_command(where.substr(1), d);
  if ((d.pdf = pdf_target(where))) {
    const std::string directory = executable_directory();
    if (!directory.empty() && pdf_target_ready(*d.pdf) &&
        start_command(pdf_printer_command(*d.pdf, directory), d))
      return true;
    d.pdf.reset();
    return false;
  }
  d.fd = ::open(where.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  d.pid = -1;
  return d.fd >= 0;
}

bool PrinterDevices::start_command(const std::string& command, Device& d) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  const int err_fd = ::memfd_create("kv45-print-command-errors", MFD_CLOEXEC);
  const int max_fd = descriptor_limit();
  const pid_t pid = ::fork();
  if (pid == 0) exec_command(ends[0], err_fd, command.c_str(), max_fd);
  ::close(ends[0]);
  if (pid < 0) {
    ::close(ends[1]);
    if (err_fd >= 0) ::close(err_fd);
    return false;
  }
  ::setpgid(pid, pid);  // also here, so that stopping it never races the child
  (void)::fcntl(ends[1], F_SETPIPE_SZ, kPipeSize);
  if (!set_nonblocking(ends[1])) {
    ::close(ends[1]);
    if (err_fd >= 0) ::close(err_fd);
    stop_child(pid);
    return false;
  }
  d.fd = ends[1];
  d.pid = pid;
  d.err_fd = err_fd;
  note_unfinished(pid);
  return true;
}

PrinterDevices::Progress PrinterDevices::write_pending(Device& d, std::size_t keep) {
  bool device_error = false;
  for (;;) {
    while (!d.pending.empty()) {
      const ssize_t n = ::write(d.fd, d.pending.data(), d.pending.size());
      if (n > 0) {
        d.pending.erase(0, std::size_t(n));
        d.last_progress_ms = now_ms();
        device_error = false;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return Progress::failed;
      break;
    }
    if (d.pending.size() <= keep) return Progress::done;
    // A device that reports an error yet accepts nothing will not recover.
    if (device_error) return Progress::failed;
    const int64_t left = stall_limit_ms_ - (now_ms() - d.last_progress_ms);
    if (left <= 0) return Progress::failed;
    pollfd p{d.fd, POLLOUT, 0};
    if (waiter_(p, int(left))) return Progress::interrupted;
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) device_error = true;
  }
}

bool PrinterDevices::wait_for_command(int pid) {
  const int pidfd = pidfd_of(pid);
  const int64_t until = now_ms() + exit_wait_ms_;
  int status;
  while ((status = reap_if_ended(pid)) < 0) {
    const int64_t left = until - now_ms();
    if (left <= 0) break;
    // Without a process descriptor: look again in short steps.
    pollfd p{pidfd, POLLIN, 0};
    if (waiter_(p, int(pidfd >= 0 ? left : std::min<int64_t>(left, 5)))) break;
  }
  if (pidfd >= 0) ::close(pidfd);
  if (status < 0) {
    linger(pid);  // it has the whole job: left to finish on its own
    forget_unfinished(pid);
    return true;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void PrinterDevices::abandon_device(Device& d) {
  d.pending.clear();
  if (d.pid > 0) terminate_group(d.pid);  // before its input ends
  if (d.fd >= 0) ::close(d.fd);
  d.fd = -1;
  d.pdf.reset();
  if (d.pid > 0) stop_child(d.pid);
  if (d.err_fd >= 0) d.failure_reason = last_line_of(d.err_fd);
  end_command(d);
}

void PrinterDevices::keep_across_exec() {
  for (int port = 1; port <= kPorts; ++port) {
    Device& d = devices_[port - 1];
    const std::string name = handover_variable(port);
    if (d.fd >= 0) {
      const Progress p = write_pending(d, 0);
      if (p == Progress::failed) abandon_device(d);
      if (p == Progress::interrupted) d.pending.clear();
    }
    if (d.fd >= 0 && set_cloexec(d.fd, false)) {
      std::string value = std::to_string(d.fd) + ":" + std::to_string(d.pid);
      if (d.err_fd >= 0 && set_cloexec(d.err_fd, false))
        value.append(1, ':').append(std::to_string(d.err_fd));
      ::setenv(name.c_str(), value.c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  reap();
  std::string pids;
  for (const Lingering& l : lingering_) {
    if (!pids.empty()) pids += ',';
    pids += std::to_string(l.pid);
  }
  if (pids.empty())
    ::unsetenv(kLingeringVariable);
  else
    ::setenv(kLingeringVariable, pids.c_str(), 1);
}

void PrinterDevices::adopt_inherited() {
  for (int port = 1; port <= kPorts; ++port) {
    const std::string name = handover_variable(port);
    const char* value = std::getenv(name.c_str());
    if (!value) continue;
    const std::string text = value;
    ::unsetenv(name.c_str());
    Device& d = devices_[port - 1];
    adopt(d, text);
    if (d.fd >= 0 && !d.pdf) d.pdf = pdf_target(binding(port));
  }
  if (const char* pids = std::getenv(kLingeringVariable)) {
    const std::string text = pids;
    ::unsetenv(kLingeringVariable);
    adopt_lingering(text);
  }
  reap();
}

// Takes over the commands of "pid,pid,..." that are children of this process
// and not yet known (the same program after a switch that did not happen).
void PrinterDevices::adopt_lingering(std::string_view pids) {
  while (!pids.empty()) {
    const std::size_t comma = pids.find(',');
    const std::string_view item = pids.substr(0, comma);
    pids = comma == std::string_view::npos ? std::string_view() : pids.substr(comma + 1);
    int pid = -1;
    auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), pid);
    if (ec != std::errc{} || end != item.data() + item.size() || !is_own_child(pid)) continue;
    const bool known = std::any_of(lingering_.begin(), lingering_.end(),
                                   [pid](const Lingering& l) { return l.pid == pid; });
    if (!known) linger(pid);
  }
}

// Takes over "fd:pid" or "fd:pid:errfd" when fd is an open descriptor for
// writing (never the standard ones); pid only when it is a child of this
// process, and with it errfd, its command's error output.
void PrinterDevices::adopt(Device& d, std::string_view text) {
  int fd = -1, pid = -1, err_fd = -1;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, fd);
  if (ec != std::errc{} || p == end || *p != ':') return;
  auto [q, ec2] = std::from_chars(p + 1, end, pid);
  if (ec2 != std::errc{}) return;
  if (q != end) {
    if (*q != ':') return;
    auto [r, ec3] = std::from_chars(q + 1, end, err_fd);
    if (ec3 != std::errc{} || r != end) return;
  }
  if (fd <= STDERR_FILENO) return;
  const bool err_usable = err_fd > STDERR_FILENO && ::fcntl(err_fd, F_GETFD) >= 0;
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl < 0 || (fl & O_ACCMODE) == O_RDONLY) return;
  if (d.fd == fd) {  // the same program after a switch that did not happen
    set_cloexec(fd, true);
    if (err_usable) set_cloexec(err_fd, true);
    return;
  }
  if (d.fd >= 0) return;
  ignore_sigpipe();
  set_cloexec(fd, true);
  set_nonblocking(fd);
  d.fd = fd;
  d.pid = is_own_child(pid) ? pid : -1;
  if (d.pid > 0) note_unfinished(d.pid);
  if (!err_usable) return;
  set_cloexec(err_fd, true);
  if (d.pid > 0) d.err_fd = err_fd;
}

}  // namespace kv
