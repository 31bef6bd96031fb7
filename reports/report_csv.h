#pragma once
// The days of the chart and of the critical days as CSV (RFC 4180): a
// header row, then one row a day with the fields of the JSON day.

#include "core/chart_request.h"
#include "reports/report_stream.h"

namespace kv {

void chart_csv(const ChartRequest& request, ReportStream& out);
void critical_days_csv(const ChartRequest& request, ReportStream& out);

}  // namespace kv
