#pragma once
// The chart part of a print job, from its first page header to its final form
// feed.

#include "printouts/print_job.h"

namespace kv {

// Throws PrinterFailure.
void print_chart(PrintJob& job);

// The whole print job of a chart request: the cover sheet when the request
// asks for one, then the chart. Throws PrinterFailure.
void print_chart_job(PrintJob& job);

}  // namespace kv
