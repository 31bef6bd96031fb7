#pragma once
// A report page: lines of text that a report shows on the screen, prints, or
// both, written the same way for every report. A line has its screen row and
// the empty lines the printout puts before it, its column or the centre and
// measure it is centred by, and its items, each in its colour pair on the
// screen.

#include <span>
#include <string>
#include <vector>

#include "core/report_text.h"
#include "ui/console.h"
#include "ui/print_channel.h"

namespace kv {

struct ReportItem {
  std::string text;
  Scheme colours = palette::yellow_on_blue;
};

struct ReportLine {
  int row = 0;                    // on the screen
  int blank_lines_before = 0;     // on the printer
  int col = 1;                    // where the line starts, unless it is centred
  std::vector<ReportItem> items;  // none: an empty line
  // Centred: the line starts where `measure` characters centred on column
  // `centre` would, whatever its own length.
  double centre = 0;  // 0: not centred
  std::size_t measure = 0;
  int start_col() const { return centre > 0 ? centred_column(centre, measure) : col; }
};

// A line of one item centred on the 80 columns by its own length.
inline ReportLine centred_line(int row, int blank_lines_before, std::string text) {
  const std::size_t length = text.size();
  return {.row = row,
          .blank_lines_before = blank_lines_before,
          .items = {{std::move(text)}},
          .centre = 40,
          .measure = length};
}

using ReportPage = std::vector<ReportLine>;

// Each line at its row and column, its items one after the other.
void show_page(Console& console, std::span<const ReportLine> page);

// Each line after its empty lines: col - 1 spaces, the items, the line end.
// Throws PrinterFailure.
void print_page(PrintChannel& printer, std::span<const ReportLine> page);

}  // namespace kv
