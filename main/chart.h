#pragma once
// The biorhythm chart: the day loop shared by the screen chart, the printed
// chart and the forecast evaluation.

#include "main/main_program.h"

namespace kv {

// The chart on the screen, below its two-line header. Ends with the menu redraw.
Step show_screen_chart(MainProgram& program);
// The chart part of a print job, from its first page header to its final
// form feed. Throws PrinterFailure.
void print_chart(MainProgram& program);
// The positions of the request's first day, from the day loop without output.
DayPositions forecast_day_positions(const ChartRequest& request);
// Runs the day loop for the request's one day without output and leaves the
// positions in program.forecast_positions, then hands on to the forecast.
Step evaluate_forecast_day(MainProgram& program);

}  // namespace kv
