#include "forecast/forecast_report.h"

#include <optional>

#include "core/handoff_files.h"
#include "core/readings.h"
#include "modules/module_guard.h"
#include "modules/return_to_main.h"
#include "ui/console.h"
#include "ui/display_mode.h"
#include "ui/print_channel.h"
#include "ui/printer_failure_line.h"
#include "ui/program_handover.h"
#include "ui/reading_printout.h"

namespace kv {

namespace {

// The reading is on the terminal before the printer is given it, so a slow
// printer does not hold it back.
void show_reading(Console& con, const Reading& reading) {
  for (std::string_view line : reading.lines) con.write_line(line);
  con.flush();
}

// The reading below the printed heading, then the form feed that ends the
// page; the page is one job at the device. The failure when the printer failed.
std::optional<PrinterFailure> print_reading_job(PrintChannel& printer, const Reading& reading) {
  try {
    print_reading(printer, reading);
    printer.finish();
    return std::nullopt;
  } catch (const PrinterFailure& failure) {
    printer.reset();
    return failure;
  }
}

}  // namespace

void forecast_report(Console& console, PrintChannel& printer) {
  console.set_display_mode(detect_display_type());
  console.use(palette::yellow_on_blue);
  const ForecastRecord record = read_forecast_record(handed_off(console));
  check_started_by_main(console, record);
  if (const Reading* reading = find_reading(record.forecast_code)) {
    show_reading(console, *reading);
    if (record.output_flag == 'P')
      if (const std::optional<PrinterFailure> failure = print_reading_job(printer, *reading))
        show_printer_failure_line(console, *failure);
  }
  console.wait_key();
  return_to_main_program(console, printer, WayBack::forecast_report);
}

}  // namespace kv
