#pragma once
// KV45 chart, forecast, compare and critical-days: a report written to
// standard output or a file, without a terminal. The data files are only
// read; nothing in the directory changes except the --output file.

#include <cstdio>
#include <span>
#include <string>

#include "reports/report_output.h"

namespace kv {

// `args` starts with the command's name. Writes the report to `out_fd` (or
// the --output file) and errors as one line to `err`. Returns the exit
// status: 0, 2 for arguments, 1 for a data file or output that failed.
int run_report_command(std::span<const std::string> args, const ReportEnvironment& env, int out_fd,
                       std::FILE* err);

}  // namespace kv
