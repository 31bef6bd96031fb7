/*
 * Each function only packs its arguments into a closure; the printing, and the computing it needs,
 * happen when the host later calls that closure with its printer channel, and none of the three
 * uses the console.
 */
#include "reports/report_printouts.h"

#include "core/forecast_classification.h"
#include "core/readings.h"
#include "printouts/forecast_day.h"
#include "printouts/forecast_heading.h"
#include "printouts/printed_chart.h"
#include "ui/comparison_page.h"
#include "ui/reading_printout.h"

namespace kv {

PrintJobRun chart_print_job(const ChartRequest& request, LocalDate today) {
  // Captured by value, since the closure can run after the caller's request is gone.
  return [request, today](Console&, PrintChannel& printer) {
    PrintJob job{.printer = printer, .request = request, .today = today};
    print_chart_job(job);
  };
}

PrintJobRun forecast_print_job(const ChartRequest& request) {
  return [request](Console&, PrintChannel& printer) {
    print_forecast_heading(printer, forecast_heading(request));
    const DayPositions p = forecast_day_positions(request);
    // With no reading for the classification, the heading is printed alone.
    if (const Reading* reading = find_reading(classify_forecast_day(p.p, p.e, p.i)))
      print_reading(printer, *reading);
  };
}

PrintJobRun comparison_print_job(const CalendarDate& date,
                                 const std::array<ComparisonPerson, 2>& persons) {
  return [date, persons](Console&, PrintChannel& printer) {
    print_comparison_page(printer,
                          comparison_page(date, persons, compatibility(persons[0], persons[1])));
  };
}

}  // namespace kv
