#include "main/request_dialog.h"

#include <array>
#include <string_view>

#include "core/typed_number.h"
#include "main/forecast_evaluation.h"
#include "main/printed_chart.h"
#include "main/screen_chart.h"
#include "ui/date_check.h"
#include "ui/date_field.h"
#include "ui/dialog_questions.h"
#include "ui/frame.h"
#include "ui/name_list_screen.h"
#include "ui/printer_ready.h"
#include "ui/question.h"

namespace kv {

namespace {

constexpr int kMaxDayCount = 32767;

using dialog::kBirthDateIntro;
using dialog::kBirthDateQuestion;
using dialog::kQuestionCol;
using dialog::kQuestionRow;
using dialog::kText;
using dialog::person_texts;
using dialog::target_date_texts;

// The texts that differ between a chart and a forecast request.
struct KindTexts {
  std::string_view title;
  std::array<DrawnText, 9> date_question;
  std::array<DrawnText, 3> person_question;
};

constexpr KindTexts kChartTexts{
    "* C H A R T  P R O G R A M *",
    target_date_texts("      What is the starting date      ", "for the biorhythm?     -  -"),
    person_texts("      Who is this biorhythm for?      ")};
constexpr KindTexts kForecastTexts{
    "  *** FORECAST PROGRAM ***  ",
    target_date_texts("      What is the date to be         ", "for the forecast?      -  -"),
    person_texts("      Who is this forecast for?       ")};

const KindTexts& texts(const MainProgram& program) {
  return program.request_kind == RequestKind::forecast ? kForecastTexts : kChartTexts;
}

Question start_date_question(const MainProgram& program) {
  return dialog::target_date_question(texts(program).date_question);
}

Question person_question(const MainProgram& program) {
  return dialog::person_question(texts(program).person_question);
}

constexpr DrawnText kDayCountTexts[] = {
    {kText, {kQuestionRow, kQuestionCol, "        How many days do you            "}},
    {kText, {17, 22, "                                        "}},
    {kText, {19, 22, "                                        "}},
};
constexpr Question kDayCountQuestion{.texts = kDayCountTexts,
                                     .kind = AnswerKind::line,
                                     .answer_row = 14,
                                     .answer_col = 29,
                                     .answer_colours = kText,
                                     .line_prompt = "want the chart to be? "};
constexpr DrawnText kDayCountDone[] = {{kText, {14, 29, "                               "}}};

constexpr DrawnText kCoverSheetTexts[] = {
    {kText, {kQuestionRow, kQuestionCol, "Do you want to print cover sheet (Y/n)?"}}};
constexpr Question kCoverSheetQuestion{.texts = kCoverSheetTexts,
                                       .choices = "N",
                                       .other_keys = OtherKeys::choose,
                                       .other_choice = 'Y'};

constexpr DrawnText kOutputTexts[] = {
    {kText, {kQuestionRow, kQuestionCol, "    Print to (S)creen or (P)rinter?    "}}};
constexpr Question kOutputQuestion{.texts = kOutputTexts, .choices = "SP"};

constexpr DrawnText kSpacingTexts[] = {
    {kText, {12, 21, "     Press <     > to SINGLE space       "}},
    {kText, {14, 21, "             < >   to DOUBLE space"}},
    {kText, {16, 21, "             < >   to double w/LINES"}},
    {palette::bright_white, {12, 33, "ENTER"}},
    {palette::bright_white, {14, 35, "D"}},
    {palette::bright_white, {16, 35, "L"}},
};
constexpr Question kSpacingQuestion{
    .texts = kSpacingTexts, .choices = "DL", .other_keys = OtherKeys::choose, .other_choice = 'S'};

void draw_title_and_clear(MainProgram& program) {
  Console& con = program.console;
  con.use(palette::white_on_green);
  draw_frame(con, 7, 24, 1, 30);
  con.at(8, 26, texts(program).title);
  con.use(kText);
  con.blank_rows(12, 21, 15, 48);
}

// The date of the chart or forecast; false when the user gave up.
bool ask_start_date(MainProgram& program) {
  const QuestionAnswer a = ask(program.console, start_date_question(program));
  if (a.gave_up()) return false;
  ChartRequest& r = program.request;
  r.start_date = a.date;
  r.start_day_number = a.check.day_number;
  r.start_weekday = a.check.weekday;
  return true;
}

enum class PersonAnswer { typed, picker, gave_up };

PersonAnswer ask_person(MainProgram& program) {
  const QuestionAnswer a = ask(program.console, person_question(program));
  if (a.gave_up()) return PersonAnswer::gave_up;
  if (opens_name_list(a.line)) return PersonAnswer::picker;
  program.request.name = a.line;
  return PersonAnswer::typed;
}

Step open_name_picker(MainProgram& program) {
  draw_name_list(program.console, NameListMode::select);
  PickedPerson person;
  try {
    person = pick_person(program.console);
  } catch (const F10Pressed&) {
    // The list covers the whole screen, not only the menu's frame: an armed
    // F10 drops the request and brings the whole menu back.
    return Step::redraw_main_menu;
  }
  program.request.name = person.name;
  program.request.birth_date = person.birth_date;
  return Step::back_from_name_list;
}

void accept_birth_date(MainProgram& program, const DateCheck& check) {
  ChartRequest& r = program.request;
  r.days = days_lived(check.day_number, r.start_day_number);
  r.birth_weekday = check.weekday;
}

// A picked birth date is checked first and asked for only when rejected; a
// typed name is always followed by the question. False when the user gave up.
bool settle_birth_date(MainProgram& program, bool ask_first) {
  Console& con = program.console;
  if (!ask_first) {
    const DateCheck check = check_date(con, program.request.birth_date);
    if (check.accepted) {
      accept_birth_date(program, check);
      return true;
    }
  }
  const QuestionAnswer a = ask(con, kBirthDateQuestion);
  if (a.gave_up()) return false;
  program.request.birth_date = a.date;
  accept_birth_date(program, a.check);
  return true;
}

// The number of chart days; false when the user gave up.
bool ask_day_count(MainProgram& program) {
  for (;;) {
    const QuestionAnswer a = ask(program.console, kDayCountQuestion);
    if (a.gave_up()) return false;
    const long count = round_half_even(leading_number(a.line));
    if (count < 1 || count > kMaxDayCount) continue;
    program.request.day_count = int16_t(count);
    draw_texts(program.console, kDayCountDone);
    return true;
  }
}

LineSpacing spacing_of(char choice) {
  if (choice == 'D') return LineSpacing::double_spaced;
  if (choice == 'L') return LineSpacing::double_with_lines;
  return LineSpacing::single;
}

Step run_print_job(MainProgram& program) {
  auto job = [&program] {
    print_chart_job(program);
    program.printer.finish();
  };
  confirm_printer_ready(program.console, program.printer, ReadyVariant::chart, job);
  return Step::abandon_to_main_menu;
}

// The chart questions after the person.
Step collect_chart_options(MainProgram& program) {
  Console& con = program.console;
  ChartRequest& r = program.request;
  if (!ask_day_count(program)) return Step::abandon_to_main_menu;
  const QuestionAnswer cover = ask(con, kCoverSheetQuestion);
  if (cover.gave_up()) return Step::abandon_to_main_menu;
  r.cover_sheet = cover.choice == 'N' ? CoverSheet::no : CoverSheet::yes;
  if (r.cover_sheet == CoverSheet::no) {
    const QuestionAnswer output = ask(con, kOutputQuestion);
    if (output.gave_up()) return Step::redraw_main_menu;
    if (output.choice == 'S') return show_screen_chart(program);
  }
  const QuestionAnswer spacing = ask(con, kSpacingQuestion);
  if (spacing.gave_up()) return Step::abandon_to_main_menu;
  r.spacing = spacing_of(spacing.choice);
  return run_print_job(program);
}

// The rest of the dialog once the person is known.
Step after_birth_date(MainProgram& program, bool ask_first) {
  if (!settle_birth_date(program, ask_first)) return Step::abandon_to_main_menu;
  if (program.request_kind == RequestKind::forecast) {
    program.request.day_count = 1;
    return evaluate_forecast_day(program);
  }
  return collect_chart_options(program);
}

}  // namespace

Step run_request_dialog(MainProgram& program) {
  draw_title_and_clear(program);
  if (!ask_start_date(program)) return Step::abandon_to_main_menu;
  switch (ask_person(program)) {
    case PersonAnswer::gave_up:
      return Step::abandon_to_main_menu;
    case PersonAnswer::picker:
      return open_name_picker(program);
    case PersonAnswer::typed:
      break;
  }
  draw_texts(program.console, kBirthDateIntro);
  return after_birth_date(program, true);
}

Step resume_request_dialog(MainProgram& program) {
  draw_title_and_clear(program);
  return after_birth_date(program, false);
}

}  // namespace kv
