#pragma once
// The days of a chart as data: what the day loop hands each chart line.

#include <vector>

#include "core/cycles.h"
#include "core/day_loop.h"

namespace kv {

// Every day of the request, first to last.
std::vector<ChartDay> chart_days(const ChartRequest& request);
// The days among them that carry a critical mark.
std::vector<ChartDay> critical_days(const ChartRequest& request);

// The marks of the day as the printer writes them, without their spaces:
// "E*", "P+", "I+", "P-", "I-" in this order.
std::vector<std::string_view> day_marks(const DayPositions& positions);

}  // namespace kv
