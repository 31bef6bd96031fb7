#pragma once
// Shell commands and scratch directories for the tests of the real programs.

#include <string>

namespace kv::e2e {

// A text quoted for the shell.
std::string shell_quote(const std::string& s);

struct ShellResult {
  int status;  // the exit status; 128 + n for signal n, -1 when it did not run
  std::string out;
};
// Runs a command with /bin/sh; its standard output and exit status.
ShellResult run_shell(const std::string& command);

// A new temporary directory, removed with all it holds.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& stem);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace kv::e2e
