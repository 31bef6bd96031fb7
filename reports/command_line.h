#pragma once
// What KV45 makes of its arguments: none (or a lone "--") runs the program;
// --help (or -h) answers on standard output and wins over any other
// argument before a command's name; --version answers alone; a report
// command's name (chart, forecast, compare, critical-days) runs that
// command with the arguments after it; anything else is a usage error,
// reported in one line that names the argument. All of these answer before
// the terminal is touched.

#include <cstdio>
#include <string>

namespace kv {

enum class CommandLine { run, help, version, report, usage_error };

struct CommandLineReading {
  CommandLine what = CommandLine::run;
  int command = 0;       // argv index of the report command's name
  std::string argument;  // the argument of a usage error
  std::string rule;      // and what is wrong with it
};

CommandLineReading read_command_line(int argc, const char* const argv[]);

// Answers a command line other than `run`: help and version to `out`, a
// report on `out_fd`, errors to `err`. Returns the exit status: 0; 2 for a
// usage error; 1 when the help or version text could not be written, and as
// the report command says.
int answer_command_line(int argc, const char* const argv[], std::FILE* out, int out_fd,
                        std::FILE* err);
// The answers to help, version and a usage error.
int answer_command_line(const CommandLineReading& reading, std::FILE* out, std::FILE* err);

}  // namespace kv
