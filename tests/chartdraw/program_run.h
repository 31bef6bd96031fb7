#pragma once
// Runs another program for a test (the chart drawing program, a browser,
// python3): its output and errors into files of the test's directory, with
// a time limit.

#include <string>
#include <vector>

namespace kv::test {

struct ProgramRun {
  int status = -1;  // the exit status; 128 + n for signal n; -1 not started or timed out
  std::string out, err;
};

// Runs argv[0] (looked up in PATH when it has no slash) in `dir` with
// `input` on its standard input; `env` holds NAME=VALUE settings added to
// the test's environment.
ProgramRun run_program(const std::vector<std::string>& argv, const std::string& dir,
                       const std::string& input = "", const std::vector<std::string>& env = {},
                       int seconds = 120);

// The program's path found in PATH, or "".
std::string find_in_path(const std::string& name);

}  // namespace kv::test
