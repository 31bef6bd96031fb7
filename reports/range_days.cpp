/*
 * Turns the day loop's separate calls into one call of the visitor for a day. VisitedDays gathers
 * the special lines in specials_, passes them on with the day line, and empties the list when the
 * day is done, so it relies on the loop keeping that order.
 */
#include "reports/range_days.h"

#include <vector>

#include "core/chart_days.h"

namespace kv {

namespace {

constexpr int kFriday = 5;

// What the day loop's special lines of `day` are, in the order it writes them.
std::vector<std::string_view> special_kinds(const ChartDay& day, const CalendarDate& birth) {
  std::vector<std::string_view> kinds;
  const CalendarDate& d = day.date;
  if (d.month == 1 && d.day == 1) kinds.push_back("new-year");
  if (day.weekday == kFriday && d.day == 13) kinds.push_back("friday-13th");
  if (d.month == birth.month && d.day == birth.day) kinds.push_back("birthday");
  return kinds;
}

class VisitedDays : public ChartSink {
 public:
  VisitedDays(const ChartRequest& request, bool critical_only, const RangeDayVisit& visit)
      : birth_(request.birth_date), critical_only_(critical_only), visit_(visit) {}

  // The printer's words for the special lines.
  ChartMedium medium() const override { return ChartMedium::printer; }
  void special_line(const SpecialLine& line, const ChartDay& day) override {
    const std::vector<std::string_view> kinds = special_kinds(day, birth_);
    // Lines arrive without a kind, so the n-th line takes the n-th kind: for a person born on
    // January 1, that day's first line is "new-year" and the second "birthday". A line beyond the
    // list gets an empty kind.
    const std::string_view kind = specials_.size() < kinds.size() ? kinds[specials_.size()] : "";
    specials_.push_back({kind, line.text});
  }
  void day_line(const ChartDay& day) override {
    if (!critical_only_ || !day_marks(day.positions).empty()) visit_(day, specials_);
  }
  // The visitor's span points into this list, so it must copy whatever it keeps beyond its call.
  void day_done(const ChartDay&) override { specials_.clear(); }

 private:
  CalendarDate birth_;
  bool critical_only_;
  // Held by reference, so the visitor has to outlive this object.
  const RangeDayVisit& visit_;
  std::vector<SpecialDay> specials_;
};

}  // namespace

void for_each_range_day(const ChartRequest& request, bool critical_only,
                        const RangeDayVisit& visit) {
  VisitedDays days(request, critical_only, visit);
  run_day_loop(request, request.day_count, days);
}

}  // namespace kv
