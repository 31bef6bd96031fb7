/*
 * Asks a dialog question from its record: ask draws the areas and texts, then passes control to
 * the function for the question's kind. A QuestionAnswer starts out as given up, so only a path
 * through answered() counts as an answer.
 */
#include "ui/question.h"

#include "ui/date_check.h"

namespace kv {

namespace {

QuestionAnswer gave_up() {
  return {};
}

QuestionAnswer answered() {
  QuestionAnswer a;
  a.outcome = AnswerOutcome::answered;
  return a;
}

QuestionAnswer chosen(char choice) {
  QuestionAnswer a = answered();
  a.choice = choice;
  return a;
}

QuestionAnswer ask_key_choice(Console& console, const Question& q) {
  for (;;) {
    const std::string k = console.wait_key();
    // ESC is tested before the choices, so listing it among them has no effect while esc_gives_up
    // is set.
    if (k == key::esc && q.esc_gives_up) return gave_up();
    const char c = upper_key(k);
    // A key for which upper_key gives 0 matches no choice and falls to the other_keys rule.
    if (c != 0 && q.choices.find(c) != std::string_view::npos) return chosen(c);
    if (q.other_keys == OtherKeys::choose) return chosen(q.other_choice);
    if (q.other_keys == OtherKeys::beep) console.beep();
  }
}

QuestionAnswer ask_line(Console& console, const Question& q) {
  console.move(q.answer_row, q.answer_col);
  console.use(q.answer_colours);
  std::string line = console.read_line(q.line_prompt, q.answer_limit);
  // Only the ESC string means giving up; an empty line is still an answer.
  if (line == key::esc) return gave_up();
  QuestionAnswer a = answered();
  a.line = std::move(line);
  return a;
}

QuestionAnswer ask_date(Console& console, const Question& q) {
  for (;;) {
    const DateFieldResult field = read_date_field(console, q.field);
    if (field.outcome == DateFieldOutcome::aborted) return gave_up();
    const DateCheck check = check_date(console, field.date);
    if (check.accepted) {
      QuestionAnswer a = answered();
      a.date = field.date;
      a.check = check;
      return a;
    }
    // Only a rejected date gets here; the loop then reads the field anew.
    draw_question(console, q);
  }
}

}  // namespace

void draw_texts(Console& console, std::span<const DrawnText> texts) {
  for (const DrawnText& t : texts) {
    console.at(t.colours, t.text);
  }
}

void draw_question(Console& console, const Question& q) {
  for (const ErasedArea& e : q.erased) {
    console.blank_rows(e.colours, e.first_row, e.last_row, e.col, e.width);
  }
  draw_texts(console, q.texts);
}

QuestionAnswer ask(Console& console, const Question& q) {
  if (q.arms_f10) console.arm_f10();
  draw_question(console, q);
  switch (q.kind) {
    case AnswerKind::key_choice:
      return ask_key_choice(console, q);
    case AnswerKind::line:
      return ask_line(console, q);
    case AnswerKind::date_field:
      return ask_date(console, q);
  }
  // Reached only by a kind outside the enumeration.
  return gave_up();
}

}  // namespace kv
