#pragma once
// The forecast hand-off: where the forecast goes (screen, or printer too), the
// forecast heading on the screen and the printer, the reading code into
// FORECAST.DAT, and KV45MOD2 started in KV45's place to write the reading
// below the heading.

#include <string>
#include <vector>

#include "main/main_program.h"

namespace kv {

// One line of the forecast heading: its row, the items written one after the
// other, and the column it starts at (on the printer, after column - 1
// spaces and the given number of empty lines).
struct HeadingLine {
  int row;
  int col;
  int empty_lines_before;
  std::vector<std::string> items;
};

// The four heading lines of a forecast for the request's person and date.
std::vector<HeadingLine> forecast_heading(const ChartRequest& request);

// The heading on the printer: each line after its empty lines and column - 1
// spaces, then the empty line the reading follows. Throws PrinterFailure.
void print_forecast_heading(Printer& printer, const ChartRequest& request);

// Runs after the forecast evaluation, with program.forecast_positions set.
// Starts KV45MOD2 and does not come back; it returns the menu redraw when the
// printer fails while the heading is printed or KV45MOD2 cannot be started
// (then with a line on row 24 that says why).
Step forecast_handoff(MainProgram& program);

}  // namespace kv
