#include "printouts/forecast_day.h"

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

}  // namespace kv
