#include "platform/print_job_guard.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/child_signals.h"

namespace kv {

namespace {

// The byte that tells a job's guard that the program ended the job.
constexpr char kJobEnded = 'E';
// How long a command stopped by SIGTERM may take to end before SIGKILL, and
// how long after SIGKILL the guard waits for it to let go of its input
// before it lets go too.
constexpr int kStopGraceMs = 1000;
constexpr int kKillWaitMs = 5000;

// Waits until nobody reads the pipe of `data_fd` any more or `timeout_ms`
// has passed.
void wait_until_unread(int data_fd, int timeout_ms) {
  pollfd p{data_fd, 0, 0};  // a pipe's writing end reports only POLLERR: no reader left
  while (::poll(&p, 1, timeout_ms) < 0 && errno == EINTR) {
  }
}

// The guard's whole life, in the grandchild: it keeps only the input's
// writing end and the control pipe, waits for the word or the pipe's end, and
// stops the command on the pipe's end. Only async-signal-safe calls.
[[noreturn]] void guard_job(int data_fd, int control_fd, int command) {
  ::setsid();  // no terminal: its signals are not for the guard
  const int low = data_fd < control_fd ? data_fd : control_fd;
  const int high = data_fd < control_fd ? control_fd : data_fd;
  for (int fd = 0; fd < 3; ++fd)
    if (fd != low && fd != high) ::close(fd);
  if (low > 3) ::close_range(3, unsigned(low - 1), 0);
  if (high > low + 1) ::close_range(unsigned(low + 1), unsigned(high - 1), 0);
  ::close_range(unsigned(high + 1), ~0U, 0);
  default_signals_in_child();
  pollfd p[2] = {{control_fd, POLLIN, 0}, {data_fd, 0, 0}};
  for (;;) {
    if (::poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (p[1].revents) ::_exit(0);  // the command reads no more: nothing to hold
    if (!p[0].revents) continue;
    char said = 0;
    const ssize_t n = ::read(control_fd, &said, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n == 1 && said == kJobEnded) ::_exit(0);  // the input ends with this process
    if (n != 1) break;
  }
  ::kill(-command, SIGTERM);
  ::kill(command, SIGTERM);
  wait_until_unread(data_fd, kStopGraceMs);
  ::kill(-command, SIGKILL);
  ::kill(command, SIGKILL);
  wait_until_unread(data_fd, kKillWaitMs);
  ::_exit(0);
}

}  // namespace

int start_guard(int data_fd, int command) {
  int control[2];
  if (::pipe2(control, O_CLOEXEC) != 0) return -1;
  const pid_t middle = ::fork();
  if (middle == 0) {
    ::close(control[1]);
    if (::fork() == 0) guard_job(data_fd, control[0], command);
    ::_exit(0);
  }
  ::close(control[0]);
  int status = 0;
  while (middle > 0 && ::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  if (middle < 0) {
    ::close(control[1]);
    return -1;
  }
  return control[1];
}

void tell_job_ended(int guard_fd) {
  const char ended = kJobEnded;
  while (::write(guard_fd, &ended, 1) < 0 && errno == EINTR) {
  }
}

}  // namespace kv
