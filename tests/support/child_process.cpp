/*
 * Forks, runs the body in the child and carries its text back over a pipe, so whatever the body
 * changes in its own process ends with the child.
 */
#include "support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

namespace kv::test {

std::string run_in_child(const std::function<std::string()>& body, ChildUser user) {
  int out[2];
  if (::pipe(out) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out[0]);
    // The group goes first: once setuid has given up root, setgid would be refused.
    if (user == ChildUser::ordinary && ::geteuid() == 0 &&
        (::setgid(65534) != 0 || ::setuid(65534) != 0))
      ::_exit(1);
    const std::string text = body();
    (void)!::write(out[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string text;
  char buf[256];
  // Reading to the end before waiting lets the child write more than the pipe holds.
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, std::size_t(n));
  ::close(out[0]);
  ::waitpid(pid, nullptr, 0);
  return text;
}

}  // namespace kv::test
