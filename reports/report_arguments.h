#pragma once
// The arguments of the report commands (KV45 chart, forecast, compare,
// critical-days): who, from when, how many days, in which form, and where to.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar.h"
#include "core/chart_request.h"
#include "reports/chart_picture.h"

namespace kv {

enum class Report { chart, forecast, compare, critical_days };
enum class ReportFormat { text, pdf, json, csv, ics, svg, png };

// A person as the command line gives one: a name with a birth date, or an
// entry of the name database.
struct PersonArgument {
  std::string name;  // UTF-8, as given
  CalendarDate born;
  bool has_name = false;
  bool has_born = false;
  int entry = 0;  // 1 to 34 for an entry
};

struct ReportArguments {
  Report report = Report::chart;
  bool help = false;
  std::vector<PersonArgument> persons;
  std::optional<CalendarDate> date;  // the report's day, or its first day
  std::optional<CalendarDate> to;    // the last day, instead of a count
  int days = 0;
  bool cover = false;
  LineSpacing spacing = LineSpacing::single;
  ReportFormat format = ReportFormat::text;
  PictureSize size;                   // of an svg or png picture
  std::optional<std::string> output;  // "-" is standard output
  std::optional<std::string> names;   // the name database instead of ./NAMES.DAT
};

// An argument that breaks a rule: the argument (as given; empty when the
// rule is about the whole line) and the rule, for the one line that reports
// it, and the exit status (2: usage or a bad value; 1: a data file fault).
struct ArgumentFault {
  std::string argument;
  std::string rule;
  int status = 2;
};

std::optional<Report> report_named(std::string_view name);
std::string_view report_name(Report report);

// The arguments after the command's name. --help (or -h) anywhere among the
// options wins over every other argument. Throws ArgumentFault.
ReportArguments read_report_arguments(Report report, std::span<const std::string> args);

}  // namespace kv
