/*
 * Builds the report page from the completed dialog, asks where it should go, then shows it and, if
 * chosen, prints it. Screen and printer get the same page, so their figures agree. Both persons
 * must be complete beforehand.
 */
#include "compat/comparison_report.h"

#include "ui/comparison_page.h"
#include "ui/output_question.h"
#include "ui/printer_failure_line.h"

namespace kv {

namespace {

constexpr OutputQuestion kOutputQuestion{
    .title = {13, 31, "Print Comparison to"},
    .box = palette::comparison_question_box,
};

constexpr ScreenText kMainMenuHint{23, 25, "- Press Any Key For Main Menu -"};

void show_on_screen(Console& con, const ReportPage& page) {
  con.use(palette::blue_background);
  con.clear();
  show_page(con, page);
  con.at(kMainMenuHint);
  con.flush();  // the report stands on the screen while it is printed
}

}  // namespace

ComparisonStep comparison_report(ComparisonProgram& program) {
  Console& con = program.console;
  const ComparisonDialog& d = program.dialog;
  const ReportPage page =
      comparison_page(d.date, d.persons, compatibility(d.persons[0], d.persons[1]));
  const ReportOutput output = ask_output(con, kOutputQuestion);
  if (output == ReportOutput::given_up) return ComparisonStep::abandon;
  // Tells that the printer was chosen, not that anything has been printed yet.
  const bool printed = output == ReportOutput::printer;
  if (printed) {
    try {
      // Opened before the report is drawn, so a failure here is shown while the menu still stands.
      program.printer.open();
    } catch (const PrinterFailure& failure) {
      show_printer_failure_until_key(con, failure);
      return ComparisonStep::finish;
    }
  }
  // Set before drawing, so an F10 during the report brings back the whole menu.
  program.whole_screen_covered = true;
  show_on_screen(con, page);
  if (printed) {
    try {
      print_comparison_page(program.printer, page);
      program.printer.finish();
    } catch (const PrinterFailure& failure) {
      show_printer_failure_until_key(con, failure);
      return ComparisonStep::abandon;
    }
  }
  con.wait_key();
  return ComparisonStep::finish;
}

}  // namespace kv
