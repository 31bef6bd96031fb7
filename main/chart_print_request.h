#pragma once
// The chart request's print job behind the readiness panel.

#include "main/main_program.h"

namespace kv {

// Prints the request's job (its cover sheet first when asked for); a printer
// failure shows on the panel and a key runs the job again. Ends at the menu.
Step print_chart_request(MainProgram& program);

}  // namespace kv
