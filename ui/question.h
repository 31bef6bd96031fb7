#pragma once
// A dialog question as a record, and the one runner that asks it: the texts
// it draws (each at its row and column in its colour pair, in order, so a
// later text may overprint an earlier one), the kind of answer it takes and
// what ESC and F10 do there.

#include <span>
#include <string>
#include <string_view>

#include "core/calendar.h"
#include "ui/console.h"
#include "ui/date_field.h"

namespace kv {

// A text at its row and column in its colour pair; a text of spaces erases.
struct DrawnText {
  Scheme colours;
  ScreenText text;
};

// `width` spaces at `col` of rows first..last, in the colour pair.
struct ErasedArea {
  Scheme colours;
  int first_row;
  int last_row;
  int col;
  int width;
};

enum class AnswerKind {
  key_choice,  // one key: one of `choices`, or what `other_keys` says
  line,        // a typed line at the answer place
  date_field,  // the guarded date field, then the date check
};

// What a key outside `choices` does at a key-choice question.
enum class OtherKeys {
  beep,    // sounds the beep and waits on
  ignore,  // waits on without a sound
  choose,  // counts as `other_choice`
};

struct Question {
  std::span<const ErasedArea> erased = {};  // drawn first
  std::span<const DrawnText> texts = {};    // then these, in order
  AnswerKind kind = AnswerKind::key_choice;
  // F10, once armed here, returns to the menu from this question on.
  bool arms_f10 = false;
  // key_choice: accepted keys after the upper-case rule.
  std::string_view choices = {};
  OtherKeys other_keys = OtherKeys::beep;
  char other_choice = 0;
  // key_choice: whether ESC gives up; otherwise it counts as another key.
  bool esc_gives_up = true;
  // line: where the answer is typed, its colours and the prompt written first.
  int answer_row = 0;
  int answer_col = 0;
  Scheme answer_colours{};
  std::string_view line_prompt = {};
  std::size_t answer_limit = 255;  // the most characters the line takes
  // date_field: which of the two fields.
  DateFieldVariant field = DateFieldVariant::birth;
};

enum class AnswerOutcome { answered, gave_up };

struct QuestionAnswer {
  AnswerOutcome outcome = AnswerOutcome::gave_up;
  char choice = 0;    // key_choice
  std::string line;   // line
  CalendarDate date;  // date_field: an accepted date
  DateCheck check;    // date_field: its day number and weekday
  bool gave_up() const { return outcome == AnswerOutcome::gave_up; }
};

// Draws the question and takes its answer. ESC gives up at every kind; a
// rejected date is shown and the question asked again (a key choice may
// take ESC as any other key); F10 unwinds as
// F10Pressed once armed.
QuestionAnswer ask(Console& console, const Question& question);

// Draws the question's areas and texts only.
void draw_question(Console& console, const Question& question);
void draw_texts(Console& console, std::span<const DrawnText> texts);

}  // namespace kv
