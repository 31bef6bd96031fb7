#include "reports/command_line.h"

#include <cstring>

#include "reports/report_arguments.h"

#ifndef KV_VERSION
#error "KV_VERSION names the release, e.g. \"4.5\""
#endif

namespace kv {

namespace {

constexpr const char* kUsage =
    "Usage: KV45 [--help | --version]\n"
    "       KV45 chart|forecast|compare|critical-days [OPTIONS]\n";

constexpr const char* kVersionText = "KV45 (Kestravia) " KV_VERSION "\n";

// Follows the usage lines.
constexpr const char* kHelpText =
    "Kestravia: biorhythm charts, daily forecasts and compatibility comparisons\n"
    "on an 80x25 text screen. Start KV45 (or KV) without arguments in a terminal\n"
    "of at least 80 columns and 25 rows; its data files are kept in the current\n"
    "directory.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Reports without the screens, on standard output (see KV45 COMMAND --help):\n"
    "  chart          the chart as printed (text or pdf), or its data (json)\n"
    "  forecast       the daily forecast as printed, or its data\n"
    "  compare        the comparison of two persons as printed, or its data\n"
    "  critical-days  the critical days as text, json or an iCalendar file (ics)\n"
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
    "Keys, files and examples: man KV45\n";

}  // namespace

CommandLine read_command_line(int argc, const char* const argv[]) {
  if (argc <= 1) return CommandLine::run;
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return CommandLine::help;
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) return CommandLine::version;
  if (argv[1] && report_named(argv[1])) return CommandLine::report;
  return CommandLine::usage_error;
}

int answer_command_line(CommandLine what, std::FILE* out, std::FILE* err) {
  if (what != CommandLine::help && what != CommandLine::version) {
    std::fputs(kUsage, err);
    return 2;
  }
  if (what == CommandLine::help) {
    std::fputs(kUsage, out);
    std::fputs(kHelpText, out);
  } else {
    std::fputs(kVersionText, out);
  }
  if (std::fflush(out) != 0 || std::ferror(out)) {
    std::fputs("KV45: cannot write to standard output\n", err);
    return 1;
  }
  return 0;
}

}  // namespace kv
