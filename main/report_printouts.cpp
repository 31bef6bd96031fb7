/*
 * Produces printouts as byte strings by running the printing routines against a PrintoutHost. Each
 * public function hands its job to printed_on, which builds a short-lived MainProgram around that
 * host, runs the job and returns what the host gathered.
 */
#include "main/report_printouts.h"

#include <functional>

#include "compat/comparison_report.h"
#include "forecast/forecast_report.h"
#include "forecast/readings.h"
#include "main/chart.h"
#include "main/forecast_classification.h"
#include "main/forecast_handoff.h"
#include "main/request_dialog.h"
#include "platform/printout_host.h"
#include "ui/console.h"
#include "ui/printer.h"

namespace kv {

namespace {

std::string printed_on(LocalDate today, const std::function<void(MainProgram&)>& job) {
  PrintoutHost host(today);
  {
    // The inner scope ends the console and printer, already flushed, before the printout is taken;
    // the host is declared outside because both refer to it.
    Console console(host);
    Printer printer(host);
    MainProgram program(console, printer);
    job(program);
    printer.flush();
  }
  return host.printout();
}

}  // namespace

std::string chart_printout(const ChartRequest& request, LocalDate today) {
  return printed_on(today, [&request](MainProgram& program) {
    program.request = request;
    print_chart_job(program);
  });
}

std::string forecast_printout(const ChartRequest& request) {
  return printed_on({}, [&request](MainProgram& program) {
    print_forecast_heading(program.printer, request);
    const DayPositions p = forecast_day_positions(request);
    // A day without a matching reading is not an error: the printout then holds the heading alone.
    if (const Reading* reading = find_reading(classify_forecast_day(p.p, p.e, p.i)))
      print_reading(program.printer, *reading);
  });
}

std::string comparison_printout(const ComparisonDialog& dialog) {
  return printed_on({}, [&dialog](MainProgram& program) {
    const CompatibilityResult result = compatibility(dialog.persons[0], dialog.persons[1]);
    print_comparison_report(program.printer, report_lines(dialog, result));
  });
}

}  // namespace kv
