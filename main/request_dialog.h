#pragma once
// The chart and forecast request dialog: date, person, birth date, and for a
// chart the day count, cover sheet, output and spacing.

#include "main/main_program.h"

namespace kv {

Step run_request_dialog(MainProgram& program);

// The chart's print job: the cover sheet when the request asks for one, then
// the chart. Throws PrinterFailure.
void print_chart_job(MainProgram& program);

}  // namespace kv
