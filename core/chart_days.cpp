/*
 * Collects the days of a chart in memory by running the ordinary day loop into a sink that stores
 * instead of writing. The sink's medium is none, which makes the loop skip the special lines, and
 * a flag decides whether unmarked days are dropped.
 */
#include "core/chart_days.h"

namespace kv {

namespace {

class CollectedChart : public ChartSink {
 public:
  explicit CollectedChart(bool critical_only) : critical_only_(critical_only) {}
  ChartMedium medium() const override { return ChartMedium::none; }
  void special_line(const SpecialLine&, const ChartDay&) override {}
  void day_line(const ChartDay& day) override {
    if (!critical_only_ || !day_marks(day.positions).empty()) days.push_back(day);
  }
  void day_done(const ChartDay&) override {}

  std::vector<ChartDay> days;

 private:
  bool critical_only_;
};

std::vector<ChartDay> collected(const ChartRequest& request, bool critical_only) {
  CollectedChart chart(critical_only);
  // Needs a day count of 0 or more, since a negative one would convert to a huge size.
  if (!critical_only) chart.days.reserve(std::size_t(request.day_count));
  run_day_loop(request, request.day_count, chart);
  // The vector is a member of a local object, so without the move it would be copied.
  return std::move(chart.days);
}

}  // namespace

std::vector<ChartDay> chart_days(const ChartRequest& request) {
  return collected(request, false);
}

std::vector<ChartDay> critical_days(const ChartRequest& request) {
  return collected(request, true);
}

std::vector<std::string_view> day_marks(const DayPositions& positions) {
  std::vector<std::string_view> marks;
  for (const CriticalMark& m : kCriticalMarks)
    if (has_critical_mark(m, positions.p, positions.e, positions.i))
      marks.push_back(m.printer.substr(0, 2));
  return marks;
}

}  // namespace kv
