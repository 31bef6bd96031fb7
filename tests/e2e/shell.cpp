/*
 * shell_quote makes free text one word of a command, and run_shell reads the output to its end
 * before it collects the status.
 */
#include "shell.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace kv::e2e {

std::string shell_quote(const std::string& s) {
  std::string q = "'";
  // A quote cannot stand inside single quotes, so it closes them, follows escaped and reopens
  // them: it's becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

ShellResult run_shell(const std::string& command) {
  ShellResult result{-1, ""};
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return result;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) result.out.append(buf, n);
  const int status = ::pclose(p);
  if (WIFEXITED(status))
    result.status = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    result.status = 128 + WTERMSIG(status);
  return result;
}

ScratchDir::ScratchDir(const std::string& stem) {
  std::string tmpl = std::filesystem::temp_directory_path() / (stem + "-XXXXXX");
  // mkdtemp fills in the X's in place; on failure path_ stays empty.
  if (::mkdtemp(tmpl.data())) path_ = tmpl;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace kv::e2e
