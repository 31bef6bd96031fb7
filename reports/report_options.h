#pragma once
// The one table of the report commands: the commands, the options each one
// takes and the formats each one writes. The parser, the --help texts, the
// usage lines and (through --help) the shell completion all come from it.
//
// To add a format: a ReportFormat value and a row of kReportFormats naming the
// commands that write it (then the report itself in report_command.cpp). To
// add an option: a row of kReportOptions with the commands that take it and
// what it does to ReportArguments (and the field it fills there).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "reports/report_arguments.h"

namespace kv {

// A set of reports, one bit each.
using ReportSet = std::uint8_t;
constexpr ReportSet report_bit(Report r) {
  return ReportSet(1u << unsigned(r));
}
inline constexpr ReportSet kEveryReport = 0x0F;

struct ReportSpec {
  Report report;
  std::string_view name;
  int persons;               // how many PERSON arguments it takes
  std::string_view summary;  // the lines of --help after the usage
};

struct FormatSpec {
  ReportFormat format;
  std::string_view name;
  ReportSet reports;
  bool printout;          // the printout (cover sheet and spacing apply)
  std::string_view help;  // what the format holds, for --help
};

class ArgumentReader;

struct OptionSpec {
  std::string_view name;   // "--from"
  char short_name;         // 'o' for -o, or 0
  std::string_view value;  // "DATE"; "" for a flag
  ReportSet reports;
  bool repeats;               // may be given more than once
  std::string_view alias_of;  // another name of this option, left out of the usage
  std::string_view help;      // the --help text; "\n" breaks it
  // What the option does with its value (as given, and as shown in a message).
  void (*apply)(ArgumentReader& reader, const std::string& shown, const std::string& value);
};

std::span<const ReportSpec> report_specs();
std::span<const FormatSpec> format_specs();
std::span<const OptionSpec> option_specs();

const ReportSpec& report_spec(Report report);
const FormatSpec& format_spec(ReportFormat format);
bool takes(const OptionSpec& option, Report report);
// The option of `report` named `name` ("--from", "-o"), if it takes one.
const OptionSpec* find_option(Report report, std::string_view name);
// "text|pdf|json|csv": the formats of the report.
std::string format_choices(Report report);

}  // namespace kv
