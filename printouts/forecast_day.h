#pragma once
// The forecast's one day: the chart's day loop run for the request's first
// day without any output, for the three positions the reading is chosen by.

#include "core/chart_request.h"
#include "core/day_loop.h"

namespace kv {

DayPositions forecast_day_positions(const ChartRequest& request);

}  // namespace kv
