/*
 * Asks for a chart or forecast request through a table of dialog steps and fills program.request
 * from the answers. request_step picks the table by request kind, has run_dialog ask it, works out
 * the next Step and stores what was answered. If the person is to come from the name list, the run
 * ends early; pick_request_person then fills in name and birth date, and resume_request_dialog
 * starts a second run at the birth date. The request carries the earlier answers from the first
 * run to the second.
 */
#include "main/request_dialog.h"

#include <string_view>

#include "core/typed_number.h"
#include "ui/dialog_questions.h"
#include "ui/dialog_runner.h"
#include "ui/name_list_screen.h"

namespace kv {

namespace {

// The largest int16_t, the type the day count is stored in: 32768 is refused while still a long,
// before the cast in take_chart_answers could change it.
constexpr int kMaxDayCount = 32767;

using dialog::kQuestionCol;
using dialog::kQuestionRow;
using dialog::kText;

// The steps of both dialogs; a forecast ends after the birth date.
enum RequestStep { kStartDate, kPerson, kBirthDate, kDayCount, kCoverSheet, kOutput, kSpacing };

constexpr DialogTitle title(std::string_view text) {
  return {.colours = palette::white_on_green, .text = text, .cleared = {kText, 12, 21, 15, 48}};
}

constexpr auto kChartDateTexts = dialog::target_date_texts("      What is the starting date      ",
                                                           "for the biorhythm?     -  -");
constexpr auto kChartPersonTexts = dialog::person_texts("      Who is this biorhythm for?      ");
constexpr auto kForecastDateTexts = dialog::target_date_texts(
    "      What is the date to be         ", "for the forecast?      -  -");
constexpr auto kForecastPersonTexts =
    dialog::person_texts("      Who is this forecast for?       ");

constexpr DialogStep person_step(std::span<const DrawnText> texts) {
  // The one step in these tables that may open the name list, and so the source of
  // DialogEnd::name_list in step_after.
  return {.id = kPerson, .question = dialog::person_question(texts), .may_open_name_list = true};
}

constexpr DialogStep kBirthDateStep{
    .id = kBirthDate, .question = dialog::kBirthDateQuestion, .lead_in = dialog::kBirthDateIntro};

constexpr DrawnText kDayCountTexts[] = {
    {kText, {kQuestionRow, kQuestionCol, "        How many days do you            "}},
    {kText, {17, 22, "                                        "}},
    {kText, {19, 22, "                                        "}},
};
constexpr DrawnText kDayCountDone[] = {{kText, {14, 29, "                               "}}};

long day_count_of(std::string_view line) {
  // Ties go to the even integer: 0.5 becomes 0, which day_count_accepted refuses, while 1.5
  // becomes 2.
  return round_half_even(leading_number(line));
}

bool day_count_accepted(std::string_view line) {
  const long count = day_count_of(line);
  return count >= 1 && count <= kMaxDayCount;
}

constexpr DrawnText kCoverSheetTexts[] = {
    {kText, {kQuestionRow, kQuestionCol, "Do you want to print cover sheet (Y/n)?"}}};
constexpr DrawnText kOutputTexts[] = {
    {kText, {kQuestionRow, kQuestionCol, "    Print to (S)creen or (P)rinter?    "}}};
constexpr DrawnText kSpacingTexts[] = {
    {kText, {12, 21, "     Press <     > to SINGLE space       "}},
    {kText, {14, 21, "             < >   to DOUBLE space"}},
    {kText, {16, 21, "             < >   to double w/LINES"}},
    {palette::bright_white, {12, 33, "ENTER"}},
    {palette::bright_white, {14, 35, "D"}},
    {palette::bright_white, {16, 35, "L"}},
};

// Answering 'N' to the cover sheet brings up the output question, and 'S' there ends the dialog
// before the spacing is asked. With a cover sheet the output question is skipped and the spacing
// follows directly. Keys outside the listed choices count as 'Y' for the cover sheet and 'S' for
// the spacing.
constexpr DialogStep kChartSteps[] = {
    {.id = kStartDate, .question = dialog::target_date_question(kChartDateTexts)},
    person_step(kChartPersonTexts),
    kBirthDateStep,
    {.id = kDayCount,
     .question = {.texts = kDayCountTexts,
                  .kind = AnswerKind::line,
                  .answer_row = 14,
                  .answer_col = 29,
                  .answer_colours = kText,
                  .line_prompt = "want the chart to be? "},
     .done = kDayCountDone,
     .accepts = day_count_accepted},
    {.id = kCoverSheet,
     .question = {.texts = kCoverSheetTexts,
                  .choices = "N",
                  .other_keys = OtherKeys::choose,
                  .other_choice = 'Y'}},
    // Without a cover sheet the chart may go to the screen instead.
    {.id = kOutput,
     .question = {.texts = kOutputTexts, .choices = "SP"},
     .asked_after = kCoverSheet,
     .asked_after_choice = 'N',
     .ends_on = "S"},
    {.id = kSpacing,
     .question = {.texts = kSpacingTexts,
                  .choices = "DL",
                  .other_keys = OtherKeys::choose,
                  .other_choice = 'S'}},
};

constexpr DialogStep kForecastSteps[] = {
    {.id = kStartDate, .question = dialog::target_date_question(kForecastDateTexts)},
    person_step(kForecastPersonTexts),
    kBirthDateStep,
};
// Stops the build if steps_in_place rejects a table. Answers are looked up by step id, as in
// a[kBirthDate], so keep the rows in the order of RequestStep; the forecast table is its first
// three.
static_assert(steps_in_place(kChartSteps) && steps_in_place(kForecastSteps));

constexpr Dialog kChartDialog{title("* C H A R T  P R O G R A M *"), kChartSteps};
constexpr Dialog kForecastDialog{title("  *** FORECAST PROGRAM ***  "), kForecastSteps};

const Dialog& dialog_of(RequestKind kind) {
  return kind == RequestKind::forecast ? kForecastDialog : kChartDialog;
}

// 'S', the choice that stands for the keys other than D and L, falls through to single spacing.
LineSpacing spacing_of(char choice) {
  if (choice == 'D') return LineSpacing::double_spaced;
  if (choice == 'L') return LineSpacing::double_with_lines;
  return LineSpacing::single;
}

// Where the request goes once the dialog has ended.
Step step_after(const DialogRun& run, RequestKind kind) {
  switch (run.end) {
    case DialogEnd::name_list:
      return Step::name_list;
    case DialogEnd::gave_up:
      // The output question alone gives up to a whole new menu.
      return run.last_step == kOutput ? Step::redraw_main_menu : Step::abandon_to_main_menu;
    case DialogEnd::finished:
      break;
  }
  if (kind == RequestKind::forecast) return Step::forecast;
  // The output question is not asked when a cover sheet is wanted, so that path prints: 'Y' gives
  // print_chart, 'N' then 'S' gives show_chart, 'N' then 'P' gives print_chart.
  return run.chose(kOutput, 'S') ? Step::show_chart : Step::print_chart;
}

// The chart's own answers: the day count, the cover sheet and the spacing (a
// forecast dialog has none of them).
void take_chart_answers(const DialogRun& run, ChartRequest& r) {
  // Each field is written only if its question was answered. A chart sent to the screen ends
  // before the spacing question, so the request keeps the spacing it had.
  if (run.answered(kCoverSheet))
    r.cover_sheet = run.chose(kCoverSheet, 'N') ? CoverSheet::no : CoverSheet::yes;
  if (run.answered(kSpacing)) r.spacing = spacing_of(run.answers[kSpacing].choice);
  // The cast loses nothing, as the step accepts only counts from 1 to 32767.
  if (run.answered(kDayCount)) r.day_count = int16_t(day_count_of(run.answers[kDayCount].line));
}

// The request takes what was answered, even of a dialog given up; a
// forecast is of one day.
void take_answers(const DialogRun& run, RequestKind kind, ChartRequest& r) {
  const auto& a = run.answers;
  if (run.answered(kStartDate)) {
    r.start_date = a[kStartDate].date;
    r.start_day_number = a[kStartDate].check.day_number;
    r.start_weekday = a[kStartDate].check.weekday;
  }
  // When the list was opened, the line typed here is not the person's name; pick_request_person
  // supplies that in the next step.
  if (run.answered(kPerson) && run.end != DialogEnd::name_list) r.name = a[kPerson].line;
  take_chart_answers(run, r);
  if (run.answered(kBirthDate)) {
    // Set along with the birth date, the last question of a forecast, since its dialog does not
    // ask for a day count.
    if (kind == RequestKind::forecast) r.day_count = 1;
    r.birth_date = a[kBirthDate].date;
    r.birth_weekday = a[kBirthDate].check.weekday;
    // Needs the start day number in place first: from the block above, or, in a dialog resumed
    // after the name list, from the run before it.
    r.days = days_lived(a[kBirthDate].check.day_number, r.start_day_number);
  }
}

Step request_step(MainProgram& program, const DialogStart& start) {
  const RequestKind kind = program.request_kind;
  const DialogRun run = run_dialog(program.console, dialog_of(kind), start);
  const Step next = step_after(run, kind);
  take_answers(run, kind, program.request);
  return next;
}

}  // namespace

Step run_request_dialog(MainProgram& program) {
  return request_step(program, {});
}

Step pick_request_person(MainProgram& program) {
  draw_name_list(program.console, NameListMode::select);
  // The request is changed only after pick_person returns, so an F10 thrown from it leaves the
  // earlier name and birth date as they were.
  const PickedPerson person = pick_person(program.console);
  program.request.name = person.name;
  program.request.birth_date = person.birth_date;
  return Step::back_from_name_list;
}

Step resume_request_dialog(MainProgram& program) {
  // Relies on pick_request_person having stored the birth date just before. request_kind has not
  // changed in between, so the same table is resumed.
  return request_step(program, {.first = kBirthDate, .checked_date = program.request.birth_date});
}

}  // namespace kv
