#include "compat/comparison_report.h"

#include "core/number_text.h"
#include "core/report_text.h"
#include "ui/output_question.h"
#include "ui/printer_failure_line.h"

namespace kv {

namespace {

constexpr OutputQuestion kOutputQuestion{
    .title = {13, 31, "Print Comparison to"},
    .box = palette::comparison_question_box,
};

constexpr ScreenText kMainMenuHint{23, 25, "- Press Any Key For Main Menu -"};

const std::string kRule(60, '-');

ReportLine percentage_line(int row, int col, const char* cycle_text, int percentage,
                           const char* after) {
  return {row, 1, col, {{cycle_text + number_text(long(percentage)) + after}}};
}

void show_on_screen(Console& con, const ReportPage& page) {
  con.use(palette::blue_background);
  con.clear();
  show_page(con, page);
  con.at(kMainMenuHint);
  con.flush();  // the report stands on the screen while it is printed
}

void print_report(Printer& printer, const ReportPage& page) {
  print_page(printer, page);
  printer.form_feed();
  printer.line_end();
  printer.finish();
}

}  // namespace

ReportPage comparison_page(const ComparisonDialog& dialog, const CompatibilityResult& result) {
  const std::string names =
      upper_case(dialog.persons[0].name) + " & " + upper_case(dialog.persons[1].name);
  const std::string for_date = "FOR DATE:";
  const std::size_t month = month_name(dialog.date.month).size();
  return {
      {2, 3, 28, {{"COMPATIBILITY COMPARISON!"}}},
      {3, 1, 10, {{kRule}}},
      {4, 0, 36, {{"COMPARING:"}}},
      {5, 0, centred_column(39, names.size() - 3), {{names}}},  // measured without " & "
      {6,
       0,
       centred_column(37, for_date.size() + month),
       {{for_date + date_in_words(dialog.date)}}},
      {7, 0, 10, {{kRule}}},
      percentage_line(9, 17, "THE 23-DAY PHYSICAL CYCLE IS", result.physical, "% COMPATIBLE."),
      percentage_line(11, 17, "THE 28-DAY EMOTIONAL CYCLE IS", result.emotional, "% COMPATIBLE."),
      percentage_line(13, 16, "THE 33-DAY INTELLECTUAL CYCLE IS", result.intellectual,
                      "% COMPATIBLE."),
      percentage_line(15, 14, "THE OVERALL COMPATIBLITY FOR THE ABOVE DATE IS", result.overall,
                      "%."),
  };
}

ComparisonStep comparison_report(ComparisonProgram& program) {
  Console& con = program.console;
  const ComparisonDialog& d = program.dialog;
  const ReportPage page = comparison_page(d, compatibility(d.persons[0], d.persons[1]));
  const ReportOutput output = ask_output(con, kOutputQuestion);
  if (output == ReportOutput::given_up) return ComparisonStep::abandon;
  const bool printed = output == ReportOutput::printer;
  if (printed) {
    try {
      program.printer.open();
    } catch (const PrinterFailure& failure) {
      show_printer_failure_until_key(con, failure);
      return ComparisonStep::finish;
    }
  }
  program.whole_screen_covered = true;
  show_on_screen(con, page);
  if (printed) {
    try {
      print_report(program.printer, page);
    } catch (const PrinterFailure& failure) {
      show_printer_failure_until_key(con, failure);
      return ComparisonStep::abandon;
    }
  }
  con.wait_key();
  return ComparisonStep::finish;
}

}  // namespace kv
