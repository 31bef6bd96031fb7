#pragma once
// The data behind the reports as JSON, one schema for all four (its "version"
// says which; the manual page describes it).

#include <string>

#include "core/chart_request.h"
#include "reports/report_person.h"

namespace kv {

inline constexpr int kReportSchemaVersion = 1;

std::string chart_json(const ChartRequest& request);
std::string critical_days_json(const ChartRequest& request);
std::string forecast_json(const ChartRequest& request);
std::string comparison_json(const ComparisonRequest& comparison);

}  // namespace kv
