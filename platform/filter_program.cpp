#include "platform/filter_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/descriptor_write.h"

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

}  // namespace

FilterResult run_filter(const std::string& path, std::string_view input, int output_fd) {
  FilterResult result;
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    result.start_errno = errno;
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output_fd, STDOUT_FILENO);
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = 0;
  const int err = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[0]);
  if (err != 0) {
    ::close(pipe_fds[1]);
    result.start_errno = err;
    return result;
  }
  result.started = true;
  {
    PipeSignalIgnored ignored;
    (void)write_all(pipe_fds[1], input);
    ::close(pipe_fds[1]);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace kv
