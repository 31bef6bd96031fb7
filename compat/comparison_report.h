#pragma once
// The comparison report: the output question, the four percentages on the
// screen and, when asked, on the printer, and the key that leaves it.

#include "compat/comparison_program.h"

namespace kv {

// Asks screen or printer, shows the report, prints it when asked and waits
// for a key. Returns finish, or abandon (ESC at the question, or a printer
// failure while printing); a printer that cannot be reached after the
// printer hint returns finish. A printer failure is shown on row 24 until a
// key first.
ComparisonStep comparison_report(ComparisonProgram& program);

}  // namespace kv
