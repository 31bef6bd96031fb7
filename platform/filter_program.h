#pragma once
// Runs a program of the system as a filter: bytes written to its standard
// input as they are made, its standard output into a given file descriptor,
// what it says on standard error kept for the caller. It never outlives
// this process: it is ended when the process ends, by any signal.

#include <string>
#include <string_view>

namespace kv {

class FilterProgram {
 public:
  // Starts `path` without arguments and without a search through PATH.
  FilterProgram(const std::string& path, int output_fd);
  // Ends its input and waits for it, if finish() has not.
  ~FilterProgram();
  FilterProgram(const FilterProgram&) = delete;
  FilterProgram& operator=(const FilterProgram&) = delete;

  bool started() const { return pid_ > 0; }
  int start_errno() const { return start_errno_; }  // why it could not be started

  // Writes to its standard input; the errno value of a failure (EPIPE: it
  // stopped reading), or 0.
  int write(std::string_view bytes);
  // Ends its input and waits: its exit status (128 + the signal that ended
  // it).
  int finish();
  // Its standard error, once finished.
  const std::string& said() const { return said_; }

 private:
  void read_error_output();

  int pid_ = -1;
  int start_errno_ = 0;
  int input_ = -1;
  int errors_ = -1;
  std::string said_;
  int status_ = 0;
  bool finished_ = false;
};

}  // namespace kv
