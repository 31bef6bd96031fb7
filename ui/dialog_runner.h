#pragma once
// A dialog as a table: a title in its frame, then questions asked in order by
// one runner. A step may be asked only after a given choice of an earlier
// one, may end the dialog at a choice, and may ask again until its line is
// accepted; a name question ends it when the answer opens the name list.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ui/question.h"

namespace kv {

// The title in the title box, drawn first in its colours, and the area below
// it that the dialog's questions are asked in, cleared.
struct DialogTitle {
  Scheme colours;
  std::string_view text;
  ErasedArea cleared;
};

struct DialogStep {
  // The step's place in its dialog's table, by the name the dialog gives it;
  // steps_in_place holds the two together.
  int id = -1;
  Question question;
  // Drawn when the dialog comes to this step from the one before, not when
  // it starts here.
  std::span<const DrawnText> lead_in = {};
  // Drawn once the answer is taken.
  std::span<const DrawnText> done = {};
  // Asked only when step `asked_after` was answered with `asked_after_choice`.
  int asked_after = -1;
  char asked_after_choice = 0;
  // Key choices that end the dialog here.
  std::string_view ends_on = {};
  // A line it does not accept asks the question again.
  bool (*accepts)(std::string_view line) = nullptr;
  // A line that opens the name list ends the dialog for the list.
  bool may_open_name_list = false;
};

struct Dialog {
  DialogTitle title;
  std::span<const DialogStep> steps;
};

// True when every step stands at the place its id names: a dialog asserts it
// of its table, so that a step put in the wrong place does not compile.
constexpr bool steps_in_place(std::span<const DialogStep> steps) {
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (steps[i].id != int(i)) return false;
  return true;
}

enum class DialogEnd { finished, gave_up, name_list };

struct DialogRun {
  DialogEnd end = DialogEnd::finished;
  int last_step = -1;                   // the step it ended at
  std::vector<QuestionAnswer> answers;  // one per step; given up where not asked
  // False for a step the dialog does not have.
  bool answered(int step) const {
    return step >= 0 && std::size_t(step) < answers.size() && !answers[std::size_t(step)].gave_up();
  }
  bool chose(int step, char choice) const {
    return answered(step) && answers[std::size_t(step)].choice == choice;
  }
};

// Where a run starts: at `first`, and with a date for that step that is
// checked first, its question asked only when the check rejects it.
struct DialogStart {
  int first = 0;
  std::optional<CalendarDate> checked_date;
};

DialogRun run_dialog(Console& console, const Dialog& dialog, const DialogStart& start = {});

}  // namespace kv
