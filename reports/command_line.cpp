/*
 * Decides from the arguments whether the program shows help, its version, a usage error or a
 * report, and answers accordingly. read_command_line only classifies and prints nothing; the
 * answer_command_line overloads do the output and return the exit status. A report's own arguments
 * are passed on unread to run_report_command.
 */
#include "reports/command_line.h"

#include <string_view>
#include <vector>

#include "reports/message_text.h"
#include "reports/report_arguments.h"
#include "reports/report_command.h"
#include "reports/report_help.h"

#ifndef KV_VERSION
#error "KV_VERSION names the release, e.g. \"4.5\""
#endif

namespace kv {

namespace {

// The names come from the same function as those in the "not a command" message, so the two lists
// agree.
std::string usage_text() {
  return "Usage: KV45 [--help | --version]\n"
         "       KV45 " +
         report_command_names() + " [OPTIONS]\n";
}

// KV_VERSION is joined to its neighbours as a literal, so it has to be defined with its quotes.
constexpr const char* kVersionText = "KV45 (Kestravia) " KV_VERSION "\n";

// Follows the usage lines.
constexpr const char* kHelpText =
    "Kestravia: biorhythm charts, daily forecasts and compatibility comparisons\n"
    "on an 80x25 text screen. Start KV45 (or KV) without arguments in a terminal\n"
    "of at least 80 columns and 25 rows; its data files are kept in the current\n"
    "directory.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Reports without the screens, on standard output (see KV45 COMMAND --help):\n"
    "  chart          the chart as printed (text or pdf), or its data (json, csv)\n"
    "  forecast       the daily forecast as printed, or its data\n"
    "  compare        the comparison of two persons as printed, or its data\n"
    "  critical-days  the critical days as text, json, csv or an iCalendar file\n"
    "\n"
    "Environment:\n"
    "  KV45_DISPLAY        display class 0 to 4 (0 and 1 are monochrome)\n"
    "  NO_COLOR            monochrome when set and not empty\n"
    "  COLORTERM           truecolor or 24bit: the exact VGA colours\n"
    "  KV45_LPT1..KV45_LPT3\n"
    "                      where LPT1: to LPT3: print: a file or device, |COMMAND,\n"
    "                      pdf:DIR or pdf:|COMMAND (default LPT1.PRN to LPT3.PRN)\n"
    "  KV45_PAPER          a4 for A4 pages from the PDF printer (default Letter)\n"
    "\n"
    "Exit status: 0; 1 for a fault the program reports on standard error; 2 for a\n"
    "usage error; 128 + n when ended by signal n.\n"
    "Keys, files and examples: man KV45\n";

bool is_help(std::string_view arg) {
  return arg == "--help" || arg == "-h";
}

}  // namespace

CommandLineReading read_command_line(int argc, const char* const argv[]) {
  CommandLineReading r;
  bool help = false, version = false, options = true;
  std::string bad, word;  // the first unknown option, the first other argument
  bool has_word = false;
  for (int i = 1; i < argc && argv[i]; ++i) {
    const std::string_view arg = argv[i];
    if (options && arg == "--") {
      // From here on nothing counts as an option, though a report name is still recognised: "KV45
      // -- chart" runs the chart.
      options = false;
    } else if (options && is_help(arg)) {
      help = true;
    } else if (options && arg == "--version" && !version) {
      // A second --version fails this branch's test and is reported by the next one as not an
      // option.
      version = true;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      if (bad.empty()) bad = arg;
    } else {
      // A report name counts only with no option before it. The scan stops there, so "chart
      // --help" leaves --help to the report.
      if (!help && !version && bad.empty() && report_named(arg)) {
        r.what = CommandLine::report;
        r.command = i;
        return r;
      }
      // The first other word ends the scan, so in "KV45 foo --help" the help is not seen and foo
      // is the fault. A lone "-" also ends up here.
      word = arg;
      has_word = true;
      break;
    }
  }
  // The order sets the precedence: help wins even after an unknown option, so "-x --help" shows
  // the help, and an unknown option is reported before a stray word.
  if (help) {
    r.what = CommandLine::help;
  } else if (!bad.empty()) {
    r = {CommandLine::usage_error, 0, bad, "not an option"};
  } else if (version && has_word) {
    r = {CommandLine::usage_error, 0, word, "--version takes no other argument"};
  } else if (has_word) {
    r = {CommandLine::usage_error, 0, word, "not a command (" + report_command_names(", ") + ")"};
  } else if (version) {
    r.what = CommandLine::version;
  }
  return r;
}

// Whatever is neither a usage error nor help gets the version text, so other readings have to be
// dealt with before the call.
int answer_command_line(const CommandLineReading& reading, std::FILE* out, std::FILE* err) {
  if (reading.what == CommandLine::usage_error) {
    std::fprintf(err, "KV45: %s: %s (KV45 --help)\n", printable_text(reading.argument).c_str(),
                 reading.rule.c_str());
    return 2;
  }
  if (reading.what == CommandLine::help) {
    std::fputs(usage_text().c_str(), out);
    std::fputs(kHelpText, out);
  } else {
    std::fputs(kVersionText, out);
  }
  // Output may sit in the buffer until the flush, so a full disk can show only here; ferror
  // catches a write that failed earlier.
  if (std::fflush(out) != 0 || std::ferror(out)) {
    std::fputs("KV45: cannot write to standard output\n", err);
    return 1;
  }
  return 0;
}

int answer_command_line(int argc, const char* const argv[], std::FILE* out, int out_fd,
                        std::FILE* err) {
  const CommandLineReading reading = read_command_line(argc, argv);
  if (reading.what != CommandLine::report) return answer_command_line(reading, out, err);
  // The command's name comes along as the first element, followed by its arguments.
  const std::vector<std::string> args(argv + reading.command, argv + argc);
  // The report gets the descriptor instead of `out`. Nothing was written to `out` on this path, so
  // no buffered text can mix with the report.
  return run_report_command(args, host_report_environment(), out_fd, err);
}

}  // namespace kv
