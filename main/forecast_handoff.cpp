#include "main/forecast_handoff.h"

#include "core/forecast_classification.h"
#include "core/handoff_files.h"
#include "core/printer_settings.h"
#include "core/record_file.h"
#include "printouts/forecast_heading.h"
#include "ui/output_question.h"
#include "ui/program_handover.h"

namespace kv {

namespace {

constexpr const char* kReportModule = "KV45MOD2";
constexpr int kHeadingBottom = 24;  // the scrolling region KV45MOD2 continues in

constexpr OutputQuestion kOutputQuestion{
    .title = {13, 32, "Print Forecast to"},
    .box = palette::forecast_question_box,
    .esc_gives_up = false,
};

void write_heading(MainProgram& program, bool printed) {
  Console& con = program.console;
  PrintChannel& printer = program.printer;
  const ReportPage heading = forecast_heading(program.request);
  show_page(con, heading);
  con.line_break();
  con.line_break();  // one empty line: the reading starts at row 7, column 1
  if (!printed) return;
  print_forecast_heading(printer, heading);
  con.flush();      // the heading shows while a slow printer takes it
  printer.flush();  // everything reaches the device before KV45MOD2 goes on
}

}  // namespace

Step forecast_handoff(MainProgram& program) {
  Console& con = program.console;
  PrintChannel& printer = program.printer;
  const bool printed = ask_output(con, kOutputQuestion) == ReportOutput::printer;
  try {
    con.clear();
    ScrollRegion region(con, 1, kHeadingBottom);
    con.use(palette::yellow_on_blue);
    con.clear();
    if (printed) {
      printer.reset();
      printer.set_port(selected_port());
    }
    write_heading(program, printed);
    const DayPositions& pos = program.forecast_positions;
    const ForecastRecord record{printed ? 'P' : 'S', classify_forecast_day(pos.p, pos.e, pos.i)};
    write_forecast_record(record);
    // KV45MOD2 reads the record handed to it, not the file another copy of
    // the program may have written meanwhile.
    switch_to_program(con, printer, kReportModule, Handoff{record, std::nullopt});
  } catch (const PrinterFailure&) {
    printer.reset();
    return Step::redraw_main_menu;
  } catch (const ProgramSwitchFailed& failed) {
    // The heading alone is no forecast: the job is given up, not printed.
    if (printed) printer.give_up();
    program.menu_notice = failed.program + " cannot be started: " + failed.reason;
    return Step::redraw_main_menu;
  } catch (const DataFileError&) {
    if (printed) printer.give_up();
    throw;  // the main loop shows the fault on row 24, then the menu
  }
}

}  // namespace kv
