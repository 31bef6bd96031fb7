#include "main/request_dialog.h"

#include <array>
#include <string_view>

#include "core/name_database.h"
#include "core/record_file.h"
#include "main/chart.h"
#include "main/cover_sheet.h"
#include "ui/date_check.h"
#include "ui/date_field.h"
#include "ui/frame.h"
#include "ui/name_list_screen.h"
#include "ui/printer_ready.h"

namespace kv {

namespace {

constexpr int kMaxDayCount = 32767;

struct KindTexts {
  const char* title;
  const char* date_question;
  const char* date_field_frame;
  const char* person_question;
};

constexpr KindTexts kChartTexts{
    "* C H A R T  P R O G R A M *", "      What is the starting date      ",
    "for the biorhythm?     -  -", "      Who is this biorhythm for?      "};
constexpr KindTexts kForecastTexts{
    "  *** FORECAST PROGRAM ***  ", "      What is the date to be         ",
    "for the forecast?      -  -", "      Who is this forecast for?       "};

const KindTexts& texts(const MainProgram& program) {
  return program.request_kind == RequestKind::forecast ? kForecastTexts : kChartTexts;
}

void draw_title_and_clear(MainProgram& program) {
  Console& con = program.console;
  con.use(palette::white_on_green);
  draw_frame(con, 7, 24, 1, 30);
  con.at(8, 26, texts(program).title);
  con.use(palette::cyan_on_blue);
  con.blank_rows(12, 21, 15, 48);
}

// What a date question draws around its field: hints on the black strip, the
// abort hint, a blank run on the field's row, and the field's frame text.
struct DatePrompt {
  std::array<ScreenText, 3> hints;  // empty texts are skipped
  ScreenText abort;
  int blank_col;
  int blank_width;
  int frame_col;
};

constexpr DatePrompt kStartDatePrompt{{{{17, 22, "   Press <Enter> for Current Date   "},
                                        {18, 22, "    or ENTER DATE AS MM-DD-YYYY     "},
                                        {19, 22, " Example: June 9, 1995 = 06-09-1995 "}}},
                                      {21, 30, "Press <ESC> to abort!                "},
                                      48,
                                      14,
                                      27};
constexpr DatePrompt kBirthDatePrompt{{{{17, 22, "      ENTER DATE AS MM-DD-YYYY       "},
                                        {19, 22, " Example: July 4, 1776 = 07-04-1776  "},
                                        {0, 0, ""}}},
                                      {21, 30, "Press <ESC> to abort!"},
                                      37,
                                      14,
                                      29};
constexpr std::string_view kBirthDateFrame = "to use?   -  -    ";

void draw_date_prompt(Console& con, const DatePrompt& prompt, std::string_view frame) {
  con.use(palette::yellow_on_black);
  for (const ScreenText& hint : prompt.hints)
    if (!hint.text.empty()) con.at(hint);
  con.use(palette::yellow_on_blue);
  con.at(prompt.abort);
  con.at(14, prompt.blank_col, std::string(std::size_t(prompt.blank_width), ' '));
  con.use(palette::cyan_on_blue);
  con.at(14, prompt.frame_col, frame);
}

void draw_date_hints(MainProgram& program) {
  Console& con = program.console;
  draw_date_prompt(con, kStartDatePrompt, texts(program).date_field_frame);
  con.use(palette::blue_background);
  con.at(11, 36, std::string(10, ' '));
}

// The date of the chart or forecast; false when the user gave up.
bool ask_start_date(MainProgram& program) {
  Console& con = program.console;
  con.at(12, 21, texts(program).date_question);
  con.at(14, 29, std::string(37, ' '));
  for (;;) {
    draw_date_hints(program);
    const DateFieldResult field = read_date_field(con, DateFieldVariant::target);
    if (field.outcome == DateFieldOutcome::aborted) return false;
    const DateCheck check = check_date(con, field.date);
    if (!check.accepted) continue;
    ChartRequest& r = program.request;
    r.start_date = field.date;
    r.start_day_number = check.day_number;
    r.start_weekday = check.weekday;
    return true;
  }
}

enum class PersonAnswer { typed, picker, gave_up };

PersonAnswer ask_person(MainProgram& program) {
  Console& con = program.console;
  con.use(palette::cyan_on_blue);
  con.arm_f10();
  con.at(12, 21, texts(program).person_question);
  con.blank_rows(13, 20, 22, 38);
  con.use(palette::yellow_on_black);
  con.at(17, 22, "           ENTER FULL NAME           ");
  con.at(18, 22, "   OR ENTER `X' FOR NAME DATABASE!   ");
  con.move(14, 31);
  con.use(palette::cyan_on_blue);
  const std::string name = con.read_line();
  if (name == key::esc) return PersonAnswer::gave_up;
  if (name.size() == 1 && upper_key(name) == 'X') return PersonAnswer::picker;
  program.request.name = name;
  return PersonAnswer::typed;
}

Step open_name_picker(MainProgram& program) {
  program.person_from_database = true;
  draw_name_list(program.console, NameListMode::select);
  const PickedPerson person = pick_person(program.console);
  program.request.name = person.name;
  program.request.birth_date = person.birth_date;
  return Step::redraw_main_menu;
}

void draw_birth_date_question(Console& con) {
  con.at(12, 21, "        What is the birthdate         ");
  con.at(14, 21, std::string(38, ' '));
  con.at(18, 22, std::string(37, ' '));
}

// Checks the birth date in the request; asks for it while it is rejected.
// False when the user gave up.
bool settle_birth_date(MainProgram& program, bool ask_first) {
  Console& con = program.console;
  ChartRequest& r = program.request;
  bool ask = ask_first;
  for (;;) {
    if (ask) {
      draw_date_prompt(con, kBirthDatePrompt, kBirthDateFrame);
      const DateFieldResult field = read_date_field(con, DateFieldVariant::birth);
      if (field.outcome == DateFieldOutcome::aborted) return false;
      r.birth_date = field.date;
    }
    const DateCheck check = check_date(con, r.birth_date);
    if (check.accepted) {
      r.days = days_lived(check.day_number, r.start_day_number);
      r.birth_weekday = check.weekday;
      program.person_from_database = false;
      return true;
    }
    ask = true;
  }
}

// The number of chart days; false when the user gave up.
bool ask_day_count(MainProgram& program) {
  Console& con = program.console;
  for (;;) {
    con.use(palette::cyan_on_blue);
    con.at(12, 21, "        How many days do you            ");
    con.at(17, 22, std::string(40, ' '));
    con.at(19, 22, std::string(40, ' '));
    con.move(14, 29);
    const std::string entry = con.read_line("want the chart to be? ");
    if (entry == key::esc) return false;
    const long count = round_half_even(leading_number(entry));
    if (count < 1 || count > kMaxDayCount) continue;
    program.request.day_count = int16_t(count);
    con.at(14, 29, std::string(31, ' '));
    return true;
  }
}

enum class Answer { yes, no, gave_up };

Answer ask_cover_sheet(Console& con) {
  con.at(12, 21, "Do you want to print cover sheet (Y/n)?");
  const std::string k = con.wait_key();
  if (k == key::esc) return Answer::gave_up;
  return upper_key(k) == 'N' ? Answer::no : Answer::yes;
}

enum class OutputAnswer { screen, printer, gave_up };

OutputAnswer ask_output(Console& con) {
  con.at(12, 21, "    Print to (S)creen or (P)rinter?    ");
  for (;;) {
    const std::string k = con.wait_key();
    if (k == key::esc) return OutputAnswer::gave_up;
    if (upper_key(k) == 'S') return OutputAnswer::screen;
    if (upper_key(k) == 'P') return OutputAnswer::printer;
    con.beep();
  }
}

// The line spacing of the printed chart; 0 when the user gave up.
char ask_spacing(Console& con) {
  con.at(12, 21, "     Press <     > to SINGLE space       ");
  con.at(14, 21, "             < >   to DOUBLE space");
  con.at(16, 21, "             < >   to double w/LINES");
  con.use(palette::bright_white);
  con.at(12, 33, "ENTER");
  con.at(14, 35, "D");
  con.at(16, 35, "L");
  const std::string k = con.wait_key();
  if (k == key::esc) return 0;
  const char c = upper_key(k);
  return (c == 'D' || c == 'L') ? c : 'S';
}

Step run_print_job(MainProgram& program) {
  auto job = [&program] {
    if (program.request.cover_sheet == 'Y') print_cover_sheet(program);
    print_chart(program);
    program.printer.finish();
  };
  confirm_printer_ready(program.console, program.printer, ReadyVariant::chart, job);
  return Step::abandon_to_main_menu;
}

// The chart questions after the person; the request's kind is chart.
Step collect_chart_options(MainProgram& program) {
  Console& con = program.console;
  ChartRequest& r = program.request;
  if (!ask_day_count(program)) return Step::abandon_to_main_menu;
  const Answer cover = ask_cover_sheet(con);
  if (cover == Answer::gave_up) return Step::abandon_to_main_menu;
  r.cover_sheet = cover == Answer::yes ? 'Y' : 'N';
  r.output = ChartOutput::printer;
  if (r.cover_sheet == 'N') {
    const OutputAnswer output = ask_output(con);
    if (output == OutputAnswer::gave_up) return Step::redraw_main_menu;
    if (output == OutputAnswer::screen) {
      r.output = ChartOutput::screen;
      return show_screen_chart(program);
    }
  }
  r.spacing = ask_spacing(con);
  if (r.spacing == 0) return Step::abandon_to_main_menu;
  return run_print_job(program);
}

}  // namespace

Step run_request_dialog(MainProgram& program) {
  ChartRequest& r = program.request;
  r.kind = program.request_kind;
  draw_title_and_clear(program);
  bool ask_birth_date = false;
  if (!program.person_from_database) {
    if (!ask_start_date(program)) return Step::abandon_to_main_menu;
    switch (ask_person(program)) {
      case PersonAnswer::gave_up:
        return Step::abandon_to_main_menu;
      case PersonAnswer::picker:
        return open_name_picker(program);
      case PersonAnswer::typed:
        break;
    }
    draw_birth_date_question(program.console);
    ask_birth_date = true;
  }
  if (!settle_birth_date(program, ask_birth_date)) {
    // A picked birth date asked for again must not bring the dialog back.
    program.person_from_database = false;
    return Step::abandon_to_main_menu;
  }
  if (r.kind == RequestKind::forecast) {
    r.day_count = 1;
    return evaluate_forecast_day(program);
  }
  return collect_chart_options(program);
}

}  // namespace kv
