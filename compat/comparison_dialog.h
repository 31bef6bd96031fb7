#pragma once
// The comparison dialog: the date of the comparison, then the first and the
// second person, each typed with a birth date or picked from NAMES.DAT.

#include "compat/comparison_program.h"

namespace kv {

// The date step; ESC in the field gives the comparison up.
ComparisonStep ask_comparison_date(ComparisonProgram& program);
// The step of the next person who is not complete. A completed person
// clears the screen and draws the menu screen again.
ComparisonStep ask_comparison_person(ComparisonProgram& program);
// After the second person: the panel cleared, with the hint that ESC cancels.
void show_cancel_hint(Console& console);
// F10 from the first person step on: the menu again (the whole screen
// redrawn when the name list or the report covered it), and the step it
// repeats (a completed person stays complete).
ComparisonStep repeat_after_f10(ComparisonProgram& program);

}  // namespace kv
