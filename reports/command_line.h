#pragma once
// What KV45 makes of its arguments: none runs the program; --help and
// --version answer on standard output; a report command's name first
// (chart, forecast, compare, critical-days) runs that command; anything else
// is a usage error. All of these answer before the terminal is touched.

#include <cstdio>

namespace kv {

enum class CommandLine { run, help, version, report, usage_error };

CommandLine read_command_line(int argc, const char* const argv[]);

// Writes the answer to a command line other than `run` and `report` (help and version to
// `out`, the usage line to `err`) and returns the exit status: 0, 2 for a
// usage error, 1 when the help or version text could not be written.
int answer_command_line(CommandLine what, std::FILE* out, std::FILE* err);

}  // namespace kv
