#include "reports/report_printouts.h"

#include "core/forecast_classification.h"
#include "core/readings.h"
#include "printouts/forecast_day.h"
#include "printouts/forecast_heading.h"
#include "printouts/printed_chart.h"
#include "ui/comparison_page.h"
#include "ui/printout_capture.h"
#include "ui/reading_printout.h"

namespace kv {

std::string chart_printout(const ChartRequest& request, LocalDate today) {
  return captured_printout(today, [&request, today](Console&, PrintChannel& printer) {
    PrintJob job{.printer = printer, .request = request, .today = today};
    print_chart_job(job);
  });
}

std::string forecast_printout(const ChartRequest& request) {
  return captured_printout({}, [&request](Console&, PrintChannel& printer) {
    print_forecast_heading(printer, forecast_heading(request));
    const DayPositions p = forecast_day_positions(request);
    if (const Reading* reading = find_reading(classify_forecast_day(p.p, p.e, p.i)))
      print_reading(printer, *reading);
  });
}

std::string comparison_printout(const CalendarDate& date,
                                const std::array<ComparisonPerson, 2>& persons) {
  return captured_printout({}, [&](Console&, PrintChannel& printer) {
    print_comparison_page(printer,
                          comparison_page(date, persons, compatibility(persons[0], persons[1])));
  });
}

}  // namespace kv
