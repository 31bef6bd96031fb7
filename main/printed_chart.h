#pragma once
// The chart part of a print job, from its first page header to its final form
// feed.

#include "main/main_program.h"

namespace kv {

// Throws PrinterFailure.
void print_chart(MainProgram& program);

// The whole print job of a chart request: the cover sheet when the request
// asks for one, then the chart. Throws PrinterFailure.
void print_chart_job(MainProgram& program);

// The print job of the request behind the readiness panel; ends at the menu.
Step print_chart_request(MainProgram& program);

}  // namespace kv
