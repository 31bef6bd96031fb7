#pragma once
// The chart and forecast request dialog: date, person, birth date, and for a
// chart the day count, cover sheet, output and spacing.

#include "main/main_program.h"

namespace kv {

// Ends at the step the request goes on with: the name list, the chart on
// the screen or the printer, the forecast, or the menu.
Step run_request_dialog(MainProgram& program);

// The name list, for the person of the request.
Step pick_request_person(MainProgram& program);

// The dialog again after the name list, from the picked person's birth date
// on: checked first, and asked for only when rejected.
Step resume_request_dialog(MainProgram& program);

}  // namespace kv
