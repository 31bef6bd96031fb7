#pragma once
// The chart and forecast request dialog: date, person, birth date, and for a
// chart the day count, cover sheet, output and spacing.

#include "main/main_program.h"

namespace kv {

Step run_request_dialog(MainProgram& program);

}  // namespace kv
