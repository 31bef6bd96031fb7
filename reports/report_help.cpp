/*
 * Builds the help texts from the option, format and report tables, so a new table row shows up
 * here without further work. Each text is the wrapped usage, the summary, the options the report
 * takes and a fixed closing part. The texts are made together on the first request and then kept.
 */
#include "reports/report_help.h"

#include <array>

#include "reports/report_options.h"

namespace kv {

namespace {

constexpr std::size_t kLineWidth = 79;
constexpr std::size_t kHelpColumn = 28;  // where an option's text starts (1-based)

constexpr std::string_view kClosingHelp =
    "\n"
    "PERSON is --name TEXT --born DATE (in either order), or --entry N. DATE is\n"
    "MM/DD/YYYY or YYYY-MM-DD, 1701 to 4000. A value may follow its option after\n"
    "\"=\"; \"--\" ends the options.\n"
    "Exit status: 0; 2 for a usage error or a bad value; 1 for a data file that\n"
    "cannot be read, an output that cannot be written or a PDF printer or chart\n"
    "drawing program that failed. Details: man KV45\n";

std::string value_of(const OptionSpec& o, Report report) {
  // The choices differ from report to report, so the table's plain "FORMAT" is replaced here, for
  // the usage and the option list alike.
  return o.name == "--format" ? format_choices(report) : std::string(o.value);
}

std::string usage_item(const OptionSpec& o, Report report) {
  std::string item = "[";
  item += o.name;
  if (!o.value.empty()) {
    item += ' ';
    item += value_of(o, report);
  }
  item += ']';
  return item;
}

std::string usage(Report report) {
  const ReportSpec& spec = report_spec(report);
  const std::string start = "Usage: KV45 " + std::string(spec.name) + " ";
  const std::string indent(start.size(), ' ');
  std::string text = start + (spec.persons == 2 ? "PERSON PERSON" : "PERSON");
  std::size_t line_start = 0;
  for (const OptionSpec& o : option_specs()) {
    // Options that repeat are the ones PERSON stands for, and an alias would show the same option
    // twice. Both still appear in the option list.
    if (!takes(o, report) || o.repeats || !o.alias_of.empty()) continue;
    const std::string item = usage_item(o, report);
    // The 1 is the space before the item. Line breaks fall only between items, so "[--size
    // WIDTHxHEIGHT]" is never split.
    if (text.size() - line_start + 1 + item.size() > kLineWidth) {
      text += "\n";
      line_start = text.size();
      text += indent + item;
    } else {
      text += " " + item;
    }
  }
  return text + "\n";
}

// "  -o, --output FILE        write ..." with its text from column 27 on.
std::string option_lines(const std::string& names, std::string_view help) {
  std::string line = "  " + names;
  // At least one space must stay before the help column. "  -o, --output FILE" has 19 characters
  // and gets 8 spaces, so its text starts at column 28; "  --spacing single|double|lines" has 31,
  // so its text moves to the next line.
  if (line.size() + 2 > kHelpColumn) {
    line += "\n";
    line.append(kHelpColumn - 1, ' ');
  } else {
    line.append(kHelpColumn - 1 - line.size(), ' ');
  }
  for (char c : help) {
    line += c;
    if (c == '\n') line.append(kHelpColumn - 1, ' ');
  }
  return line + "\n";
}

std::string option_help(const OptionSpec& o, Report report) {
  std::string names;
  if (o.short_name) {
    names += '-';
    names += o.short_name;
    names += ", ";
  }
  names += o.name;
  if (!o.value.empty()) {
    names += ' ';
    names += value_of(o, report);
  }
  std::string text = option_lines(names, o.help);
  if (o.name != "--format") return text;
  for (const FormatSpec& f : format_specs())
    if ((f.reports & report_bit(report)) != 0)
      text += option_lines("  " + std::string(f.name), f.help);
  return text;
}

std::string help_text(Report report) {
  std::string text = usage(report) + std::string(report_spec(report).summary) + "\nOptions:\n";
  for (const OptionSpec& o : option_specs())
    if (takes(o, report)) text += option_help(o, report);
  text += option_lines("-h, --help", "show this help and exit");
  return text + std::string(kClosingHelp);
}

}  // namespace

// The array is filled and read by the value of the Report, so its size must cover the largest one.
// The returned reference stays valid after the call because the array is static.
const std::string& report_help(Report report) {
  static const std::array<std::string, 4> texts = [] {
    std::array<std::string, 4> t;
    for (const ReportSpec& r : report_specs()) t[std::size_t(r.report)] = help_text(r.report);
    return t;
  }();
  return texts[std::size_t(report)];
}

std::string report_command_names(std::string_view between) {
  std::string names;
  for (const ReportSpec& r : report_specs()) {
    if (!names.empty()) names += between;
    names += r.name;
  }
  return names;
}

}  // namespace kv
