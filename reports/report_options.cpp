/*
 * Holds the tables that define the report commands, and the lookups over them. An option row pairs
 * a name and the set of reports that take it with a function that reads the value through the
 * ArgumentReader and stores it in the reader's result. The parser side finds a row by report and
 * name, while the help side walks the same rows in order, so the order of rows is also the order
 * shown to the user.
 */
#include "reports/report_options.h"

#include <array>

#include "reports/argument_reader.h"

namespace kv {

namespace {

constexpr ReportSet kChart = report_bit(Report::chart);
constexpr ReportSet kForecast = report_bit(Report::forecast);
constexpr ReportSet kCompare = report_bit(Report::compare);
constexpr ReportSet kCriticalDays = report_bit(Report::critical_days);
// Sets of reports are joined bit by bit. The reports over a range of days and the reports on one
// day share no member, and together they make up all four; the table relies on this where one
// option name has two rows.
constexpr ReportSet kRanges = kChart | kCriticalDays;
constexpr ReportSet kOneDay = kForecast | kCompare;

// Rows must stand in the order of the Report values, because report_spec uses the value as the
// index.
const std::array<ReportSpec, 4> kReportSpecs = {{
    {Report::chart, "chart", 1, "The biorhythm chart, one line a day, as the printer prints it.\n"},
    {Report::forecast, "forecast", 1,
     "The daily forecast: its heading and the reading of the day.\n"},
    {Report::compare, "compare", 2, "The compatibility of two persons on a date.\n"},
    {Report::critical_days, "critical-days", 1,
     "The days that carry a critical mark (E*, P+, I+, P-, I-), one line a day.\n"},
}};

// Indexed by ReportFormat.
const std::array<FormatSpec, 7> kFormatSpecs = {{
    {ReportFormat::text, "text", kEveryReport, true, "the printout as text (the default)"},
    {ReportFormat::pdf, "pdf", kChart | kForecast | kCompare, true, "the printout as PDF"},
    {ReportFormat::json, "json", kEveryReport, false, "the data as JSON"},
    {ReportFormat::csv, "csv", kRanges, false, "the days as CSV, a header row first"},
    {ReportFormat::ics, "ics", kCriticalDays, false, "an iCalendar file, one all-day event a mark"},
    {ReportFormat::svg, "svg", kChart, false, "a picture of the cycles as SVG"},
    {ReportFormat::png, "png", kChart, false, "a picture of the cycles as PNG"},
}};

// Serves --from and --date alike. Both fill the same field, so giving one of each is reported as
// the day given twice, just like giving --from twice.
void set_date(ArgumentReader& r, const std::string& shown, const std::string& value) {
  const CalendarDate date = r.date_value(shown, value);
  if (r.result().date) ArgumentReader::fault(shown, "the day is given twice");
  r.result().date = date;
}

// A name may have several rows, as --from and --days do, when its help or meaning differs between
// reports. Their report sets must not overlap, or find_option would reach only the first and the
// help would list the option twice. An alias needs its own row with its own apply function, since
// alias_of only keeps it out of the usage line.
const std::array<OptionSpec, 15> kOptionSpecs = {{
    {"--name", 0, "TEXT", kEveryReport, true, "", "a person's name, with --born",
     [](ArgumentReader& r, const std::string&, const std::string& v) { r.person_name(v); }},
    {"--born", 0, "DATE", kEveryReport, true, "", "a person's birth date, with --name",
     [](ArgumentReader& r, const std::string&, const std::string& v) { r.person_born(v); }},
    {"--entry", 0, "N", kEveryReport, true, "",
     "the person of entry N (1 to 34) of the name database",
     [](ArgumentReader& r, const std::string& shown, const std::string& v) {
       r.person_entry(shown, v);
     }},
    {"--from", 0, "DATE", kRanges, false, "", "the first day (default: today)", set_date},
    {"--from", 0, "DATE", kOneDay, false, "", "the day of the report (default: today)", set_date},
    {"--date", 0, "DATE", kOneDay, false, "--from", "the same as --from", set_date},
    {"--days", 0, "N", kChart, false, "", "days of the chart, 1 to 32767 (default 30)",
     [](ArgumentReader& r, const std::string& shown, const std::string& v) {
       r.result().days = r.day_count(shown, v);
     }},
    {"--days", 0, "N", kCriticalDays, false, "", "days looked at, 1 to 32767 (default 365)",
     [](ArgumentReader& r, const std::string& shown, const std::string& v) {
       r.result().days = r.day_count(shown, v);
     }},
    {"--to", 0, "DATE", kRanges, false, "", "the last day, instead of --days",
     [](ArgumentReader& r, const std::string& shown, const std::string& v) {
       r.result().to = r.date_value(shown, v);
     }},
    {"--cover", 0, "", kChart, false, "", "the cover sheet before the chart",
     [](ArgumentReader& r, const std::string&, const std::string&) { r.result().cover = true; }},
    {"--spacing", 0, "single|double|lines", kChart, false, "",
     "the printout's line spacing (default single)",
     [](ArgumentReader& r, const std::string& shown, const std::string& v) {
       r.result().spacing = r.spacing(shown, v);
     }},
    {"--size", 0, "WIDTHxHEIGHT", kChart, false, "",
     "the svg or png picture's size in pixels, each\nside 200 to 4096 (default 960x540)",
     [](ArgumentReader& r, const std::string& shown, const std::string& v) {
       r.result().size = r.picture_size(shown, v);
     }},
    {"--format", 0, "FORMAT", kEveryReport, false, "", "the form of the report:",
     [](ArgumentReader& r, const std::string& shown, const std::string& v) {
       r.result().format = r.format(shown, v);
     }},
    {"--names", 0, "FILE", kEveryReport, false, "",
     "the name database for --entry (default NAMES.DAT)",
     [](ArgumentReader& r, const std::string& shown, const std::string& v) {
       r.result().names = r.file_name(shown, v);
     }},
    {"--output", 'o', "FILE", kEveryReport, false, "",
     "write FILE instead of standard output (- for\nstandard output)",
     [](ArgumentReader& r, const std::string& shown, const std::string& v) {
       r.result().output = r.file_name(shown, v);
     }},
}};

}  // namespace

std::span<const ReportSpec> report_specs() {
  return kReportSpecs;
}

std::span<const FormatSpec> format_specs() {
  return kFormatSpecs;
}

std::span<const OptionSpec> option_specs() {
  return kOptionSpecs;
}

const ReportSpec& report_spec(Report report) {
  return kReportSpecs[std::size_t(report)];
}

// The value is used as an index without a check, so a new format's row has to sit at the position
// of its enum value.
const FormatSpec& format_spec(ReportFormat format) {
  return kFormatSpecs[std::size_t(format)];
}

bool takes(const OptionSpec& option, Report report) {
  return (option.reports & report_bit(report)) != 0;
}

// Expects the bare name, without "=value". A row that matches by name but belongs to other reports
// is passed over, not taken as the answer: "--from" for the forecast skips the row for ranges and
// returns the next one. An option that only other reports take therefore gives null, the same as
// an unknown name. The pointer leads into the static table and stays valid.
const OptionSpec* find_option(Report report, std::string_view name) {
  for (const OptionSpec& o : kOptionSpecs) {
    // The test for 0 keeps rows without a short form out of the comparison. Exactly two characters
    // are accepted, so "-o" matches but "-oFILE" does not.
    const bool named = o.name == name || (o.short_name != 0 && name.size() == 2 && name[0] == '-' &&
                                          name[1] == o.short_name);
    if (named && takes(o, report)) return &o;
  }
  return nullptr;
}

// The order is that of the format table. For critical-days it gives "text|json|csv|ics", for
// compare "text|pdf|json".
std::string format_choices(Report report) {
  std::string choices;
  for (const FormatSpec& f : kFormatSpecs) {
    if ((f.reports & report_bit(report)) == 0) continue;
    if (!choices.empty()) choices += '|';
    choices += f.name;
  }
  return choices;
}

}  // namespace kv
