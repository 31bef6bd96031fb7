#include "platform/printer_device.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>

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

int elapsed_ms(Clock::time_point since) {
  return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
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

// The child side of a print command: the pipe on standard input, standard
// output and error to /dev/null (the terminal belongs to the program), no
// other descriptors, default signals, its own process group so that the whole
// command can be stopped. Only async-signal-safe calls between fork and exec.
[[noreturn]] void exec_command(int read_end, const char* command, int max_fd) {
  ::setpgid(0, 0);
  if (read_end != STDIN_FILENO) ::dup2(read_end, STDIN_FILENO);
  const int null_fd = ::open("/dev/null", O_WRONLY);
  if (null_fd >= 0) {
    ::dup2(null_fd, STDOUT_FILENO);
    ::dup2(null_fd, STDERR_FILENO);
  }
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

// Waits up to timeout_ms for the child to end; its wait status, or -1 when it
// is still running then.
int wait_child(int pid, int timeout_ms) {
  const auto start = Clock::now();
  const int pfd = pidfd_of(pid);
  if (pfd < 0) {  // without process descriptors: look again in short sleeps
    int status;
    while ((status = reap_if_ended(pid)) < 0 && elapsed_ms(start) < timeout_ms) ::usleep(2000);
    return status;
  }
  for (;;) {
    const int left = timeout_ms - elapsed_ms(start);
    pollfd p{pfd, POLLIN, 0};
    if (::poll(&p, 1, left > 0 ? left : 0) >= 0 || errno != EINTR) break;
  }
  ::close(pfd);
  return reap_if_ended(pid);
}

// Stops the command and everything it started, and reaps it.
void stop_child(int pid) {
  ::kill(-pid, SIGKILL);
  ::kill(pid, SIGKILL);
  int status;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// True when pid is a child of this process (running, or ended and not yet
// reaped), so it may be waited for and stopped.
bool is_own_child(int pid) {
  if (pid <= 0) return false;
  siginfo_t info{};
  return ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

}  // namespace

PrinterDevices::PrinterDevices() = default;

PrinterDevices::~PrinterDevices() {
  // A print command still running gets its end of input and finishes alone.
  for (Device& d : devices_)
    if (d.fd >= 0) ::close(d.fd);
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
  Device& d = devices_[port - 1];
  if (d.fd < 0 && !open_device(port, d)) return false;
  if (write_all(d, bytes)) return true;
  abandon_device(d);
  return false;
}

bool PrinterDevices::finish(int port) {
  if (!valid_port(port)) return false;
  return close_device(devices_[port - 1]);
}

bool PrinterDevices::open_device(int port, Device& d) {
  ignore_sigpipe();
  const std::string where = binding(port);
  if (where.front() == '|') return start_command(where.substr(1), d);
  if ((d.pdf = pdf_target(where))) {
    d.fd = open_pdf_spool();
    d.pid = -1;
    return d.fd >= 0;
  }
  d.fd = ::open(where.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  d.pid = -1;
  return d.fd >= 0;
}

bool PrinterDevices::start_command(const std::string& command, Device& d) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  const int max_fd = descriptor_limit();
  const pid_t pid = ::fork();
  if (pid == 0) exec_command(ends[0], command.c_str(), max_fd);
  ::close(ends[0]);
  if (pid < 0) {
    ::close(ends[1]);
    return false;
  }
  ::setpgid(pid, pid);  // also here, so that stopping it never races the child
  if (!set_nonblocking(ends[1])) {
    ::close(ends[1]);
    stop_child(pid);
    return false;
  }
  d.fd = ends[1];
  d.pid = pid;
  return true;
}

bool PrinterDevices::write_all(Device& d, std::string_view bytes) {
  auto last_progress = Clock::now();
  bool device_error = false;
  while (!bytes.empty()) {
    const ssize_t n = ::write(d.fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(std::size_t(n));
      last_progress = Clock::now();
      device_error = false;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
    // A device that reports an error yet accepts nothing will not recover.
    if (device_error) return false;
    const int left = stall_limit_ms_ - elapsed_ms(last_progress);
    if (left <= 0) return false;
    pollfd p{d.fd, POLLOUT, 0};
    const int r = ::poll(&p, 1, left);
    if (r < 0 && errno != EINTR) return false;
    if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) device_error = true;
  }
  return true;
}

bool PrinterDevices::close_device(Device& d) {
  if (d.fd < 0) return true;
  if (d.pdf) return finish_pdf_job(d);
  bool ok = ::close(d.fd) == 0 || errno == EINTR;
  d.fd = -1;
  if (d.pid > 0) {
    const int status = wait_child(d.pid, stall_limit_ms_);
    if (status < 0) {
      stop_child(d.pid);
      ok = false;
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      ok = false;
    }
  }
  d.pid = -1;
  return ok;
}

void PrinterDevices::abandon_device(Device& d) {
  if (d.fd >= 0) ::close(d.fd);
  d.fd = -1;
  d.pdf.reset();
  if (d.pid > 0) stop_child(d.pid);
  d.pid = -1;
}

void PrinterDevices::keep_across_exec() {
  for (int port = 1; port <= kPorts; ++port) {
    const Device& d = devices_[port - 1];
    const std::string name = handover_variable(port);
    if (d.fd >= 0 && set_cloexec(d.fd, false)) {
      const std::string value = std::to_string(d.fd) + ":" + std::to_string(d.pid);
      ::setenv(name.c_str(), value.c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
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
}

bool PrinterDevices::finish_pdf_job(Device& d) {
  const PdfTarget target = *d.pdf;
  d.pdf.reset();
  const std::optional<std::string> job = read_pdf_spool(d.fd);
  ::close(d.fd);
  d.fd = -1;
  if (!job) return false;
  const Paper paper = paper_from_environment();
  if (target.command.empty())
    return print_pdf_to_directory(*job, target.directory, paper, std::time(nullptr));
  std::string pdf;
  const std::optional<int> pages = render_pdf(*job, paper, [&pdf](std::string_view bytes) {
    pdf += bytes;
    return true;
  });
  if (!pages) return false;
  if (*pages == 0) return true;  // nothing on paper, nothing to print
  if (!start_command(target.command, d)) return false;
  if (!write_all(d, pdf)) {
    abandon_device(d);
    return false;
  }
  return close_device(d);
}

// Takes over "fd:pid" when fd is an open descriptor for writing (never the
// standard ones); pid only when it is a child of this process.
void PrinterDevices::adopt(Device& d, std::string_view text) {
  int fd = -1, pid = -1;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, fd);
  if (ec != std::errc{} || p == end || *p != ':') return;
  auto [q, ec2] = std::from_chars(p + 1, end, pid);
  if (ec2 != std::errc{} || q != end) return;
  if (fd <= STDERR_FILENO) return;
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl < 0 || (fl & O_ACCMODE) == O_RDONLY) return;
  if (d.fd == fd) {  // the same program after a switch that did not happen
    set_cloexec(fd, true);
    return;
  }
  if (d.fd >= 0) return;
  ignore_sigpipe();
  set_cloexec(fd, true);
  set_nonblocking(fd);
  d.fd = fd;
  d.pid = is_own_child(pid) ? pid : -1;
}

}  // namespace kv
