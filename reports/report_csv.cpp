/*
 * Writes a chart request as CSV, a header record and then one record for each day that the range
 * walk hands over. Both entry points share one routine and differ only in the flag that limits the
 * walk to critical days. Each record is appended to the stream's text, then reported to the stream
 * as a finished piece.
 */
#include "reports/report_csv.h"

#include "core/chart_days.h"
#include "core/csv_writer.h"
#include "core/date_text.h"
#include "reports/range_days.h"

namespace kv {

namespace {

// The words of a list, between single spaces.
template <class List, class Word>
std::string words(const List& list, Word word) {
  std::string text;
  for (const auto& item : list) {
    if (!text.empty()) text += ' ';
    text += word(item);
  }
  return text;
}

void day_rows(const ChartRequest& request, bool critical_only, ReportStream& out) {
  // Written before the walk, so a range without a critical day still yields the header. These
  // names must keep the order of the values in the record below.
  csv_record(out.text(), {"date", "weekday", "days_lived", "physical", "emotional", "intellectual",
                          "marks", "special"});
  for_each_range_day(
      request, critical_only, [&out](const ChartDay& d, std::span<const SpecialDay> specials) {
        const std::string marks =
            words(day_marks(d.positions), [](std::string_view m) { return m; });
        const std::string special = words(specials, [](const SpecialDay& s) { return s.kind; });
        csv_record(out.text(), {iso_date(d.date), weekday_name(d.weekday), std::to_string(d.days),
                                std::to_string(d.positions.p), std::to_string(d.positions.e),
                                std::to_string(d.positions.i), marks, special});
        out.piece_done();
      });
}

}  // namespace

void chart_csv(const ChartRequest& request, ReportStream& out) {
  day_rows(request, false, out);
}

void critical_days_csv(const ChartRequest& request, ReportStream& out) {
  day_rows(request, true, out);
}

}  // namespace kv
