#pragma once
// The data behind the reports as JSON, one schema for all four (its "version"
// says which; the manual page describes it), written into a stream as the
// days are made.

#include "core/chart_request.h"
#include "reports/report_person.h"
#include "reports/report_stream.h"

namespace kv {

// 2: the days carry their special lines, the comparison's persons their
// birth dates.
inline constexpr int kReportSchemaVersion = 2;

void chart_json(const ChartRequest& request, ReportStream& out);
void critical_days_json(const ChartRequest& request, ReportStream& out);
void forecast_json(const ChartRequest& request, ReportStream& out);
void comparison_json(const ComparisonRequest& comparison, ReportStream& out);

}  // namespace kv
