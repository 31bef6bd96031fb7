#pragma once
// The printed cover sheet before a chart: the person, the preparer, the
// summary and the legend, ended by a form feed.

#include "main/main_program.h"

namespace kv {

// Throws PrinterFailure.
void print_cover_sheet(MainProgram& program);

}  // namespace kv
