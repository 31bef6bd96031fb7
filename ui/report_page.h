#pragma once
// A report page: lines of text that a report shows on the screen, prints, or
// both, written the same way for every report. A line has its screen row and
// the empty lines the printout puts before it, its column, and its items,
// each in its colour pair on the screen.

#include <span>
#include <string>
#include <vector>

#include "ui/console.h"
#include "ui/print_channel.h"

namespace kv {

struct ReportItem {
  std::string text;
  Scheme colours = palette::yellow_on_blue;
};

struct ReportLine {
  int row = 0;                 // on the screen
  int blank_lines_before = 0;  // on the printer
  int col = 1;
  std::vector<ReportItem> items;  // none: an empty line
};

using ReportPage = std::vector<ReportLine>;

// Each line at its row and column, its items one after the other.
void show_page(Console& console, std::span<const ReportLine> page);

// Each line after its empty lines: col - 1 spaces, the items, the line end.
// Throws PrinterFailure.
void print_page(PrintChannel& printer, std::span<const ReportLine> page);

}  // namespace kv
