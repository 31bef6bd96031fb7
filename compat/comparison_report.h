#pragma once
// The comparison report: the output question, the four percentages on the
// screen and, when asked, on the printer, and the key that leaves it.

#include <string>
#include <vector>

#include "compat/compat_program.h"

namespace kv {

// One line of the report: its screen row, its column, the empty lines the
// printout puts before it, and its items, each written as the console
// writes an item.
struct ReportLine {
  int row;
  int col;
  int printed_blank_lines_before;
  std::vector<std::string> items;
};

std::vector<ReportLine> report_lines(const ComparisonDialog& dialog,
                                     const CompatibilityResult& result);

// The printed report: the lines after their empty lines and column - 1
// spaces, then a form feed and a line end. Throws PrinterFailure.
void print_comparison_report(Printer& printer, const std::vector<ReportLine>& lines);

// Asks screen or printer, shows the report, prints it when asked and waits
// for a key. Returns finish, or abandon (ESC at the question, or a printer
// failure while printing); a printer that cannot be reached after the
// printer hint returns finish. A printer failure is shown on row 24 until a
// key first.
CompatStep comparison_report(CompatProgram& program);

}  // namespace kv
