#pragma once
// The forecast heading: the person and the dates above the reading, the same
// on the screen, on the printer and in the report commands.

#include "core/chart_request.h"
#include "ui/print_channel.h"
#include "ui/report_page.h"

namespace kv {

// The four heading lines of a forecast for the request's person and date.
ReportPage forecast_heading(const ChartRequest& request);

// The heading on the printer, then the empty line the reading follows.
// Throws PrinterFailure.
void print_forecast_heading(PrintChannel& printer, const ReportPage& heading);

}  // namespace kv
