/*
 * Asks for the comparison's date and two persons, storing the answers in the program's dialog and
 * returning the step that comes next. The count of complete persons drives it: it selects the
 * question, the picker's texts and the slot to fill, and after F10 the step to resume. The date
 * must be stored before a person is completed, because each person is computed from its day
 * number.
 */
#include "compat/comparison_dialog.h"

#include <optional>
#include <string>
#include <utility>

#include "compat/comparison_menu.h"
#include "ui/date_check.h"
#include "ui/dialog_questions.h"
#include "ui/name_list_screen.h"
#include "ui/question.h"

namespace kv {

namespace {

using dialog::kText;

constexpr auto kDateTexts = dialog::target_date_texts("      What will be the date          ",
                                                      "for the comparison?    -  -");
constexpr Question kDateQuestion = dialog::target_date_question(kDateTexts);

constexpr auto kFirstPersonTexts = dialog::person_texts("  Who is first person for comparison? ");
constexpr auto kSecondPersonTexts = dialog::person_texts("  Who is second person to compare?    ");
// Indexed by the number of complete persons, as kPickerTexts is: 0 asks for the first, 1 for the
// second.
constexpr Question kPersonQuestions[] = {dialog::person_question(kFirstPersonTexts),
                                         dialog::person_question(kSecondPersonTexts)};

constexpr std::string_view kPickerTitle =
    "                        NAME COMPARISON SELECT PROGRAM                          ";
constexpr SelectTexts kPickerTexts[] = {
    {kPickerTitle,
     " Select a name by typing in the corresponding number and pressing <Enter>       "},
    {kPickerTitle,
     " Select second name... type in the corresponding number and press <Enter>       "},
};

constexpr ErasedArea kCancelHintErased[] = {{kText, 12, 12, 21, 38}, {kText, 13, 20, 22, 38}};
constexpr DrawnText kCancelHintTexts[] = {
    {dialog::kAbortHint, {17, 22, "                                     "}},
    {dialog::kAbortHint, {18, 22, "   Press <ESC> to Cancel Operation   "}},
};
// Has no input field, so it is drawn with draw_question and not asked.
constexpr Question kCancelHint{.erased = kCancelHintErased, .texts = kCancelHintTexts};

// The typed birth date; nothing when ESC gave the comparison up.
std::optional<DateCheck> ask_birth_date(Console& con) {
  draw_texts(con, dialog::kBirthDateIntro);
  const QuestionAnswer a = ask(con, dialog::kBirthDateQuestion);
  if (a.gave_up()) return std::nullopt;
  return a.check;
}

struct Person {
  std::string name;
  std::optional<DateCheck> birth;  // nothing: the comparison was given up
};

// A picked person's stored birth date is checked; a rejected one is typed.
Person pick_from_database(ComparisonProgram& program, int index) {
  Console& con = program.console;
  // Set before the list is drawn, so that an F10 from here on finds the flag and redraws the whole
  // screen.
  program.whole_screen_covered = true;
  draw_name_list(con, kPickerTexts[index]);
  PickedPerson picked = pick_person(con);
  Person person{std::move(picked.name), check_date(con, picked.birth_date)};
  // The check above always yields a value, so birth can be read here; only the typed replacement
  // can be empty, after ESC.
  if (!person.birth->accepted) person.birth = ask_birth_date(con);
  return person;
}

// Needs a birth date that is present and fewer than two complete persons. The first call fills
// slot 0, raises the count to 1 and returns person; the second fills slot 1, raises it to 2 and
// returns report.
ComparisonStep complete_person(ComparisonProgram& program, Person person) {
  ComparisonDialog& d = program.dialog;
  d.persons[std::size_t(d.complete)] =
      comparison_person(std::move(person.name), person.birth->day_number, d.day_number);
  ++d.complete;
  draw_comparison_menu_on_a_clear_screen(program.console);
  program.whole_screen_covered = false;
  return d.complete == 2 ? ComparisonStep::report : ComparisonStep::person;
}

}  // namespace

ComparisonStep ask_comparison_date(ComparisonProgram& program) {
  const QuestionAnswer a = ask(program.console, kDateQuestion);
  if (a.gave_up()) return ComparisonStep::abandon;
  program.dialog.date = a.date;
  program.dialog.day_number = a.check.day_number;
  return ComparisonStep::person;
}

ComparisonStep ask_comparison_person(ComparisonProgram& program) {
  Console& con = program.console;
  const int index = program.dialog.complete;
  const QuestionAnswer a = ask(con, kPersonQuestions[index]);
  if (a.gave_up()) return ComparisonStep::abandon;
  // The typed line either opens the name list or is itself the name, in which case the birth date
  // is asked for next.
  Person person = opens_name_list(a.line) ? pick_from_database(program, index)
                                          : Person{a.line, ask_birth_date(con)};
  // Must come before complete_person, which reads the birth date without testing it.
  if (!person.birth) return ComparisonStep::abandon;
  return complete_person(program, std::move(person));
}

void show_cancel_hint(Console& console) {
  draw_question(console, kCancelHint);
}

ComparisonStep repeat_after_f10(ComparisonProgram& program) {
  // Blanking the frame's inside would leave the rest of the list or the report
  // around the menu: the whole menu comes back instead.
  if (std::exchange(program.whole_screen_covered, false))
    draw_comparison_menu_on_a_clear_screen(program.console);
  else
    redraw_comparison_menu_after_f10(program.console);
  // With nobody complete the date is asked again, even if F10 came at the first person's question.
  // With one complete, only the second person is repeated; with two, the report.
  switch (program.dialog.complete) {
    case 0:
      return ComparisonStep::date;
    case 1:
      return ComparisonStep::person;
    default:
      return ComparisonStep::report;
  }
}

}  // namespace kv
