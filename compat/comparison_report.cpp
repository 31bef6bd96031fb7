#include "compat/comparison_report.h"

#include "core/number_text.h"
#include "ui/printer_failure_line.h"
#include "ui/question.h"
#include "ui/window_box.h"

namespace kv {

namespace {

constexpr Scheme kPromptColours = palette::yellow_on_black;

constexpr DrawnText kOutputTexts[] = {
    {kPromptColours, {13, 31, "Print Comparison to"}},
    {kPromptColours, {15, 30, "(S)creen or (P)rinter?"}},
};
constexpr Question kOutputQuestion{
    .texts = kOutputTexts, .choices = "SP", .other_keys = OtherKeys::ignore};

constexpr DrawnText kPrinterHint[] = {
    {kPromptColours, {13, 27, "Make sure printer is ready"}},
    {kPromptColours, {15, 27, "and PRESS ANY KEY to Print!"}},
};

constexpr ScreenText kMainMenuHint{23, 25, "- Press Any Key For Main Menu -"};

const std::string kRule(60, '-');

// Column `centre` - length / 2, rounded half to even; never left of column 1.
int centred_col(double centre, std::size_t length) {
  const long col = round_half_even(centre - double(length) / 2.0);
  return col < 1 ? 1 : int(col);
}

std::string month_name(int month) {
  const MonthInfo* m = month_info(month);
  return m ? m->full_name : "";
}

ReportLine percentage_line(int row, int col, const char* cycle_text, int percentage,
                           const char* after) {
  return {row, col, 1, {cycle_text, number_text(long(percentage)), after}};
}

void show_on_screen(Console& con, const std::vector<ReportLine>& lines) {
  con.use(palette::blue_background);
  con.clear();
  con.use(palette::yellow_on_blue);
  for (const ReportLine& line : lines) {
    con.move(line.row, line.col);
    for (const std::string& item : line.items) con.write(item);
  }
  con.at(kMainMenuHint);
  con.flush();  // the report stands on the screen while it is printed
}

}  // namespace

void print_comparison_report(Printer& printer, const std::vector<ReportLine>& lines) {
  for (const ReportLine& line : lines) {
    for (int i = 0; i < line.printed_blank_lines_before; ++i) printer.line_end();
    printer.text(std::string(std::size_t(line.col - 1), ' '));
    for (const std::string& item : line.items) printer.text(item);
    printer.line_end();
  }
  printer.form_feed();
  printer.line_end();
}

std::vector<ReportLine> report_lines(const ComparisonDialog& dialog,
                                     const CompatibilityResult& result) {
  const std::string first = upper_case(dialog.persons[0].name);
  const std::string second = upper_case(dialog.persons[1].name);
  const std::string month = month_name(dialog.date.month);
  const std::string for_date = "FOR DATE:";
  return {
      {2, 28, 3, {"COMPATIBILITY COMPARISON!"}},
      {3, 10, 1, {kRule}},
      {4, 36, 0, {"COMPARING:"}},
      {5, centred_col(39, first.size() + second.size()), 0, {first, " & ", second}},
      {6,
       centred_col(37, for_date.size() + month.size()),
       0,
       {for_date, number_text(long(dialog.date.day)), month, ",", number_text(dialog.date.year)}},
      {7, 10, 0, {kRule}},
      percentage_line(9, 17, "THE 23-DAY PHYSICAL CYCLE IS", result.physical, "% COMPATIBLE."),
      percentage_line(11, 17, "THE 28-DAY EMOTIONAL CYCLE IS", result.emotional, "% COMPATIBLE."),
      percentage_line(13, 16, "THE 33-DAY INTELLECTUAL CYCLE IS", result.intellectual,
                      "% COMPATIBLE."),
      percentage_line(15, 14, "THE OVERALL COMPATIBLITY FOR THE ABOVE DATE IS", result.overall,
                      "%."),
  };
}

CompatStep comparison_report(CompatProgram& program) {
  Console& con = program.console;
  const ComparisonDialog& d = program.dialog;
  const std::vector<ReportLine> lines = report_lines(d, compatibility(d.persons[0], d.persons[1]));
  window_box(con, "", 2, 11, 15, 17, 65, box_attribute(con, palette::comparison_question_box),
             box_border::double_across, -box_shadow::lower_right, box_sound::chirp);
  const QuestionAnswer output = ask(con, kOutputQuestion);
  if (output.gave_up()) return CompatStep::abandon;
  const bool printed = output.choice == 'P';
  if (printed) {
    draw_texts(con, kPrinterHint);
    con.wait_key();
    try {
      program.printer.open();
    } catch (const PrinterFailure& failure) {
      show_printer_failure_until_key(con, failure);
      return CompatStep::finish;
    }
  }
  program.whole_screen_covered = true;
  show_on_screen(con, lines);
  if (printed) {
    try {
      print_comparison_report(program.printer, lines);
      program.printer.finish();
    } catch (const PrinterFailure& failure) {
      show_printer_failure_until_key(con, failure);
      return CompatStep::abandon;
    }
  }
  con.wait_key();
  return CompatStep::finish;
}

}  // namespace kv
