#pragma once
// The chart and forecast request dialog: date, person, birth date, and for a
// chart the day count, cover sheet, output and spacing.

#include "main/main_program.h"

namespace kv {

Step run_request_dialog(MainProgram& program);

// The dialog again after the name list, from the picked person's birth date
// on: checked first, and asked for only when rejected.
Step resume_request_dialog(MainProgram& program);

}  // namespace kv
