#include "main/forecast_handoff.h"

#include "core/calendar.h"
#include "core/handoff_files.h"
#include "core/number_text.h"
#include "core/printer_settings.h"
#include "core/record_file.h"
#include "core/upper_case.h"
#include "main/forecast_classification.h"
#include "ui/program_handover.h"
#include "ui/window_box.h"

namespace kv {

namespace {

constexpr const char* kReportModule = "KV45MOD2";
constexpr int kHeadingBottom = 24;  // the scrolling region KV45MOD2 continues in

constexpr ScreenText kOutputQuestion[] = {
    {13, 32, "Print Forecast to"},
    {15, 30, "(S)creen or (P)rinter?"},
};
constexpr ScreenText kPrinterPrompt[] = {
    {13, 27, "Make sure printer is ready"},
    {15, 27, "and PRESS ANY KEY to Print!"},
};

// The column of a centred line whose measuring text is `length` long.
int centred(std::size_t length) {
  return int(round_half_even(40.0 - double(length) / 2.0));
}

std::string month_name(int month) {
  const MonthInfo* m = month_info(month);
  return m ? m->full_name : "";
}

HeadingLine date_line(int row, const std::string& label, const CalendarDate& date,
                      std::size_t measure_tail) {
  const std::string month = month_name(date.month);
  return {row,
          centred(label.size() + 2 + month.size() + measure_tail),
          1,
          {label, number_text(long(date.day)), month, ",", number_text(date.year)}};
}

// 'S' or 'P'; every other key is ignored.
char ask_output(Console& con) {
  window_box(con, "", 2, 11, 15, 17, 65, box_attribute(con, palette::forecast_question_box),
             box_border::double_across, -box_shadow::lower_right, box_sound::chirp);
  con.use(palette::yellow_on_black);
  for (const ScreenText& t : kOutputQuestion) con.at(t);
  for (;;) {
    const char c = upper_key(con.wait_key());
    if (c == 'S' || c == 'P') return c;
  }
}

void wait_for_printer(Console& con) {
  for (const ScreenText& t : kPrinterPrompt) con.at(t);
  con.wait_key();
}

void write_heading(MainProgram& program, bool printed) {
  Console& con = program.console;
  for (const HeadingLine& line : forecast_heading(program.request)) {
    con.move(line.row, line.col);
    for (const std::string& item : line.items) con.write(item);
  }
  con.line_break();
  con.line_break();  // one empty line: the reading starts at row 7, column 1
  if (!printed) return;
  print_forecast_heading(program.printer, program.request);
  con.flush();              // the heading shows while a slow printer takes it
  program.printer.flush();  // everything reaches the device before KV45MOD2 goes on
}

}  // namespace

std::vector<HeadingLine> forecast_heading(const ChartRequest& r) {
  constexpr std::string_view kTitle = "DAILY FORECAST FOR ";
  return {
      {2, centred(kTitle.size() + r.name.size()), 3, {std::string(kTitle), upper_case(r.name)}},
      date_line(3, "BIRTHDATE:", r.birth_date, 6),  // the month is followed by ",     "
      date_line(4, "DATE:", r.start_date, 6),       // and by six spaces
      {5, 10, 1, {std::string(60, '-')}},
  };
}

void print_forecast_heading(Printer& printer, const ChartRequest& request) {
  for (const HeadingLine& line : forecast_heading(request)) {
    for (int i = 0; i < line.empty_lines_before; ++i) printer.line_end();
    if (line.col > 1) printer.text(std::string(std::size_t(line.col - 1), ' '));
    for (const std::string& item : line.items) printer.text(item);
    printer.line_end();
  }
  printer.line_end();
}

Step forecast_handoff(MainProgram& program) {
  Console& con = program.console;
  Printer& printer = program.printer;
  const char output = ask_output(con);
  const bool printed = output == 'P';
  if (printed) wait_for_printer(con);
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
    write_forecast_record({output, classify_forecast_day(pos.p, pos.e, pos.i)});
    switch_to_program(con, printer, kReportModule);
  } catch (const PrinterFailure&) {
    printer.reset();
    return Step::redraw_main_menu;
  } catch (const ProgramSwitchFailed& failed) {
    if (printed) printer.end_stopped_job();
    program.menu_notice = failed.program + " cannot be started: " + failed.reason;
    return Step::redraw_main_menu;
  } catch (const DataFileError&) {
    if (printed) printer.end_stopped_job();
    throw;  // the main loop shows the fault on row 24, then the menu
  }
}

}  // namespace kv
