#pragma once
// A child process on a pseudo-terminal of 80x25 in a fresh directory of its
// own, and the programs of the system, which are built beside the benchmarks.

#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kv::bench {

// The program `name` in the directory of the running executable.
inline std::string sibling(const char* name) {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  buf[n > 0 ? n : 0] = 0;
  return (std::filesystem::path(buf).parent_path() / name).string();
}

// Replaces the calling process with the program `name`; exits with 127 if it cannot.
[[noreturn]] inline void exec_sibling(const char* name) {
  const std::string path = sibling(name);
  ::execl(path.c_str(), name, nullptr);
  ::_exit(127);
}

// Runs `body` in a child process whose terminal is the pseudo-terminal and
// whose working directory is the fresh one, with TERM=xterm-256color; the
// child ends when `body` returns. The child is stopped with `stop_signal`
// and the directory removed when this ends.
class PtyChild {
 public:
  template <class Body>
  explicit PtyChild(Body body, int stop_signal = SIGTERM) : stop_signal_(stop_signal) {
    std::string tmpl = std::filesystem::temp_directory_path() / "kv-bench-XXXXXX";
    dir_ = ::mkdtemp(tmpl.data());
    winsize ws{25, 80, 0, 0};
    pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      if (::chdir(dir_.c_str()) != 0) ::_exit(127);
      ::setenv("TERM", "xterm-256color", 1);
      body();
      ::_exit(0);
    }
  }
  ~PtyChild() {
    ::kill(pid_, stop_signal_);
    ::waitpid(pid_, nullptr, 0);
    ::close(master_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  // The terminal's side of the pseudo-terminal: the child's output, its keys.
  int master() const { return master_; }
  pid_t pid() const { return pid_; }

 private:
  int stop_signal_;
  int master_ = -1;
  pid_t pid_ = -1;
  std::string dir_;
};

}  // namespace kv::bench
