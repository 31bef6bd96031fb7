/*
 * Asks where the explanation should go, then either pages through it on the screen or prints it
 * behind the readiness panel. Both paths draw on the fixed texts of explanation_pages.h; the
 * printed one turns them into a report page first.
 */
#include "main/explain_biorhythm.h"

#include <string>

#include "main/explanation_pages.h"
#include "printouts/printout_start.h"
#include "ui/frame.h"
#include "ui/printer_ready.h"
#include "ui/question.h"
#include "ui/report_page.h"

namespace kv {

namespace {

constexpr DrawnText kOutputTexts[] = {
    {palette::white_on_red, {14, 24, "Display to (S)creen or (P)rinter?"}},
    {palette::white_on_red, {16, 33, "<ESC> to cancel"}},
};
constexpr Question kOutputQuestion{.texts = kOutputTexts, .choices = "SP"};
constexpr ScreenText kKeyHint{22, 22, "<Space Bar> to Continue - <M> for Menu"};

// 'S', 'P', or 0 when the question was given up.
char ask_output(Console& con) {
  con.use(palette::white_on_red);
  draw_frame(con, 12, 20, 4, 39);
  const QuestionAnswer a = ask(con, kOutputQuestion);
  return a.gave_up() ? 0 : a.choice;
}

void show_page(Console& con, const ExplanationPage& page, bool first) {
  con.use(palette::yellow_on_blue);
  draw_frame(con, 5, 12, 15, 56);
  // Later pages redraw only the frame and their texts, so the hint written here has to last
  // through all of them.
  if (first) {
    con.at(palette::yellow_on_black, kKeyHint);
  }
  draw_texts(con, page.lines);
  // Drawn second because they overwrite cells of the lines; swapped, the lines would cover them.
  draw_texts(con, page.letters);
}

// Any key turns a page; M leaves early, and the last page ends on any key.
Step show_pages(Console& con) {
  const auto pages = explanation_pages();
  for (std::size_t n = 0; n < pages.size(); ++n) {
    show_page(con, pages[n], n == 0);
    if (upper_key(con.wait_key()) == 'M') break;
  }
  return Step::return_to_main_menu;
}

ReportPage printed_page() {
  ReportPage page;
  // The column counts from 1: an indent of 0 starts in column 1, an indent of 4 in column 5.
  for (const PrintedLine& line : printed_explanation())
    page.push_back({0, 0, line.indent + 1, {{std::string(line.text)}}});
  return page;
}

void print_explanation(MainProgram& program) {
  PrintChannel& printer = program.printer;
  program.single_sheet = start_printout_page(printer);
  print_page(printer, printed_page());
  printer.form_feed();
  printer.finish();
}

}  // namespace

Step explain_biorhythm(MainProgram& program) {
  const char output = ask_output(program.console);
  if (output == 0) return Step::return_to_main_menu;
  if (output == 'S') return show_pages(program.console);
  // Only 'P' is left here, as the question offers S and P alone.
  confirm_printer_ready(program.console, program.printer, ReadyVariant::explanation,
                        [&program] { print_explanation(program); });
  return Step::abandon_to_main_menu;
}

}  // namespace kv
