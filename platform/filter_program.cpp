/*
 * Forks and executes one program over three close-on-exec pipes: one feeds its standard input, one
 * collects its standard error, one carries the errno of a failed exec back. The constructor waits
 * on that last pipe, so started() is settled when it returns. After that, write() feeds the input
 * until finish() closes it, drains the error pipe to its end and reaps the child, in that order.
 */
#include "platform/filter_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/atomic_file.h"

extern char** environ;

namespace kv {

namespace {

// A program that stops reading early makes our writes fail with EPIPE
// instead of ending this process; the program's status tells the rest.
class PipeSignalIgnored {
 public:
  PipeSignalIgnored() { ::sigaction(SIGPIPE, &ignore_, &previous_); }
  ~PipeSignalIgnored() { ::sigaction(SIGPIPE, &previous_, nullptr); }

 private:
  struct sigaction ignore_ = make_ignore();
  struct sigaction previous_ {};
  static struct sigaction make_ignore() {
    struct sigaction a {};
    a.sa_handler = SIG_IGN;
    return a;
  }
};

// In the child, between fork and exec: only async-signal-safe calls.
// Why it failed goes to `report`, which a successful exec closes.
[[noreturn]] void become_filter(const char* path, pid_t parent, int input, int output, int errors,
                                int report) {
  const auto failed = [report] {
    const int e = errno;
    (void)!::write(report, &e, sizeof e);
    ::_exit(127);
  };
  // Ends with its parent; a parent already gone leaves nobody to end it.
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) failed();
  if (::getppid() != parent) ::_exit(127);
  // The copies dup2 makes lack close-on-exec, so they survive the exec while the pipe ends close.
  if (::dup2(input, STDIN_FILENO) < 0 || ::dup2(output, STDOUT_FILENO) < 0 ||
      ::dup2(errors, STDERR_FILENO) < 0)
    failed();
  // An ignored signal and the signal mask both pass through exec, so the program would otherwise
  // inherit ours.
  struct sigaction deflt {};
  deflt.sa_handler = SIG_DFL;
  ::sigaction(SIGPIPE, &deflt, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  char* argv[] = {const_cast<char*>(path), nullptr};
  ::execve(path, argv, environ);
  failed();
  ::_exit(127);
}

}  // namespace

FilterProgram::FilterProgram(const std::string& path, int output_fd) {
  int in[2], err[2], report[2];
  if (::pipe2(in, O_CLOEXEC) != 0) {
    start_errno_ = errno;
    return;
  }
  if (::pipe2(err, O_CLOEXEC) != 0) {
    start_errno_ = errno;
    ::close(in[0]);
    ::close(in[1]);
    return;
  }
  if (::pipe2(report, O_CLOEXEC) != 0) {
    start_errno_ = errno;
    for (int fd : {in[0], in[1], err[0], err[1]}) ::close(fd);
    return;
  }
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(report[0]);
    become_filter(path.c_str(), parent, in[0], output_fd, err[1], report[1]);
  }
  ::close(in[0]);
  ::close(err[1]);
  ::close(report[1]);
  if (pid < 0) {
    start_errno_ = errno;
    ::close(in[1]);
    ::close(err[0]);
    ::close(report[0]);
    return;
  }
  // Nothing read: exec closed the pipe, the program runs.
  int e = 0;
  ssize_t n;
  // Blocks until the child's exec or exit closes the last write end; our own copy had to be closed
  // first, or the end would never come.
  while ((n = ::read(report[0], &e, sizeof e)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  // The child exits right after reporting, so it is reaped here; pid_ stays -1 and started() is
  // false.
  if (n == sizeof e) {
    start_errno_ = e;
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    ::close(in[1]);
    ::close(err[0]);
    return;
  }
  pid_ = pid;
  input_ = in[1];
  errors_ = err[0];
}

FilterProgram::~FilterProgram() {
  if (started() && !finished_) finish();
}

int FilterProgram::write(std::string_view bytes) {
  if (input_ < 0) return EPIPE;
  PipeSignalIgnored ignored;
  return write_all(input_, bytes);
}

void FilterProgram::read_error_output() {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(errors_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Beyond the limit output is still read but discarded, so the program cannot block on a full
    // pipe. The test precedes the append: 65535 bytes can grow to 69631.
    if (said_.size() < 65536) said_.append(buffer, std::size_t(n));
  }
  ::close(errors_);
  errors_ = -1;
}

int FilterProgram::finish() {
  if (finished_ || !started()) return status_;
  finished_ = true;
  // Must precede the draining: a program reading to end of input would otherwise never exit and
  // close its standard error.
  if (input_ >= 0) ::close(input_);
  input_ = -1;
  read_error_output();
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // Exit code 3 gives 3; death by SIGKILL (9) gives 137.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return status_;
}

}  // namespace kv
