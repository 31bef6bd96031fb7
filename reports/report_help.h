#pragma once
// The --help texts and usage lines of the report commands, made from the
// table of their options.

#include <string>
#include <string_view>

#include "reports/report_arguments.h"

namespace kv {

// The --help text of the report command.
const std::string& report_help(Report report);
// "chart|forecast|compare|critical-days", or with another separator.
std::string report_command_names(std::string_view between = "|");

}  // namespace kv
