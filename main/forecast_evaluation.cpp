// The forecast's one day: the chart's day loop without any output, for the
// three positions of the forecast date.

#include "main/forecast_evaluation.h"

#include "core/day_loop.h"
#include "main/forecast_handoff.h"

namespace kv {

namespace {

// Writes nothing; the screen and its scrolling region stay as they are.
class SilentChart : public ChartSink {
 public:
  ChartMedium medium() const override { return ChartMedium::none; }
  void special_line(const SpecialLine&, const ChartDay&) override {}
  void day_line(const ChartDay&) override {}
  void day_done(const ChartDay&) override {}
};

}  // namespace

DayPositions forecast_day_positions(const ChartRequest& request) {
  SilentChart silent;
  return run_day_loop(request, 1, silent);
}

Step evaluate_forecast_day(MainProgram& program) {
  program.forecast_positions = forecast_day_positions(program.request);
  return forecast_handoff(program);
}

}  // namespace kv
