/*
 * Runs a table of questions on the console. The title is drawn first, then the steps are taken in
 * table order from the chosen start, and each answer is stored under its step's index. Later steps
 * look back into those answers to decide whether they apply. The run stops at the first answer
 * that ends the dialog, or runs off the end of the table as finished.
 */
#include "ui/dialog_runner.h"

#include "ui/date_check.h"
#include "ui/frame.h"
#include "ui/name_list_screen.h"

namespace kv {

namespace {

void draw_title(Console& console, const DialogTitle& t) {
  draw_title_box(console, t.colours);
  console.at(kTitleRow, kTitleCol, t.text);
  const ErasedArea& c = t.cleared;
  console.blank_rows(c.colours, c.first_row, c.last_row, c.col, c.width);
}

// A skipped step counts as unanswered, so a step that depends on it is skipped too.
bool skipped(const DialogStep& step, const DialogRun& run) {
  return step.asked_after >= 0 && !run.chose(step.asked_after, step.asked_after_choice);
}

QuestionAnswer ask_until_accepted(Console& console, const DialogStep& step) {
  for (;;) {
    QuestionAnswer a = ask(console, step.question);
    if (a.gave_up() || !step.accepts || step.accepts(a.line)) return a;
  }
}

// The start's date, checked: an accepted one is the step's answer.
QuestionAnswer checked_answer(Console& console, const CalendarDate& date) {
  QuestionAnswer a;
  a.check = check_date(console, date);
  if (!a.check.accepted) return a;
  a.outcome = AnswerOutcome::answered;
  a.date = date;
  return a;
}

QuestionAnswer take_answer(Console& console, const DialogStep& step, bool starting,
                           const DialogStart& start) {
  if (starting && start.checked_date) {
    QuestionAnswer checked = checked_answer(console, *start.checked_date);
    // A rejected date comes back as given up and falls through to the step's own question.
    if (!checked.gave_up()) return checked;
  }
  if (!starting) draw_texts(console, step.lead_in);
  return ask_until_accepted(console, step);
}

// Whether the answer ends the dialog, and how.
std::optional<DialogEnd> end_at(const DialogStep& step, const QuestionAnswer& a) {
  if (a.gave_up()) return DialogEnd::gave_up;
  if (step.may_open_name_list && opens_name_list(a.line)) return DialogEnd::name_list;
  if (a.choice != 0 && step.ends_on.find(a.choice) != std::string_view::npos)
    return DialogEnd::finished;
  return std::nullopt;
}

}  // namespace

DialogRun run_dialog(Console& console, const Dialog& dialog, const DialogStart& start) {
  draw_title(console, dialog.title);
  DialogRun run;
  // Sized once for the whole table, so the reference taken in the loop stays valid.
  run.answers.resize(dialog.steps.size());
  for (int i = start.first; i < int(dialog.steps.size()); ++i) {
    const DialogStep& step = dialog.steps[std::size_t(i)];
    if (skipped(step, run)) continue;
    run.last_step = i;
    QuestionAnswer& a = run.answers[std::size_t(i)];
    a = take_answer(console, step, i == start.first, start);
    const std::optional<DialogEnd> end = end_at(step, a);
    if (end) {
      run.end = *end;
      return run;
    }
    // Reached only when the dialog goes on: a step that ends it leaves these texts undrawn.
    draw_texts(console, step.done);
  }
  return run;
}

}  // namespace kv
