/*
 * Packs the request into a print job and hands it, as a closure, to the readiness panel.
 */
#include "main/chart_print_request.h"

#include "printouts/printed_chart.h"
#include "ui/printer_ready.h"

namespace kv {

Step print_chart_request(MainProgram& program) {
  Console& console = program.console;
  auto run_job = [&] {
    // Built anew on every run, so a repeat after a printer failure starts from a fresh job.
    PrintJob job{.printer = program.printer,
                 .request = program.request,
                 .today = console.host().today(),
                 .after_each_day = [&console] { console.check_f10(); }};
    print_chart_job(job);
    program.single_sheet = job.single_sheet;
    program.printer.finish();
  };
  confirm_printer_ready(console, program.printer, ReadyVariant::chart, run_job);
  return Step::abandon_to_main_menu;
}

}  // namespace kv
