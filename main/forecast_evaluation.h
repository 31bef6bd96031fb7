#pragma once
// The forecast day: the day loop run for the request's one day without output.

#include "main/main_program.h"

namespace kv {

// The positions of the request's first day, from the day loop without output.
DayPositions forecast_day_positions(const ChartRequest& request);

// Leaves the day's positions in program.forecast_positions, then hands on to
// the forecast.
Step evaluate_forecast_day(MainProgram& program);

}  // namespace kv
