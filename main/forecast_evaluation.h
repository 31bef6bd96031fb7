#pragma once
// The forecast day of the request, evaluated for the forecast hand-off.

#include "main/main_program.h"

namespace kv {

// Leaves the day's positions in program.forecast_positions, then hands on to
// the forecast.
Step evaluate_forecast_day(MainProgram& program);

}  // namespace kv
