#pragma once
// What KV45 makes of its arguments: none runs the program; --help and
// --version answer on standard output; anything else is a usage error. The
// answers are given before the terminal or any data file is touched.

#include <cstdio>

namespace kv {

enum class CommandLine { run, help, version, usage_error };

CommandLine read_command_line(int argc, const char* const argv[]);

// Writes the answer to a command line other than `run` (help and version to
// `out`, the usage line to `err`) and returns the exit status: 0, 2 for a
// usage error, 1 when the help or version text could not be written.
int answer_command_line(CommandLine what, std::FILE* out, std::FILE* err);

}  // namespace kv
