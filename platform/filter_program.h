#pragma once
// Runs a program of the system as a filter: bytes on its standard input, its
// standard output into a given file descriptor, its standard error ours.

#include <string>
#include <string_view>

namespace kv {

struct FilterResult {
  bool started = false;
  int start_errno = 0;  // why it could not be started
  int status = 0;       // its exit status (128 + the signal that ended it)
};

// `path` is run without arguments and without a search through PATH.
FilterResult run_filter(const std::string& path, std::string_view input, int output_fd);

}  // namespace kv
