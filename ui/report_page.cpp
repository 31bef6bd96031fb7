/*
 * Writes the same lines to the screen by row and column, or to the printer, where blank lines and
 * leading spaces give the position.
 */
#include "ui/report_page.h"

namespace kv {

void show_page(Console& console, std::span<const ReportLine> page) {
  for (const ReportLine& line : page) {
    console.move(line.row, line.start_col());
    for (const ReportItem& item : line.items) {
      console.use(item.colours);
      console.write(item.text);
    }
  }
}

void print_page(PrintChannel& printer, std::span<const ReportLine> page) {
  for (const ReportLine& line : page) {
    for (int i = 0; i < line.blank_lines_before; ++i) printer.line_end();
    const int col = line.start_col();
    // Column 12 gives 11 spaces; a line without items prints only its line end.
    if (!line.items.empty() && col > 1) printer.text(std::string(std::size_t(col - 1), ' '));
    for (const ReportItem& item : line.items) printer.text(item.text);
    printer.line_end();
  }
}

}  // namespace kv
