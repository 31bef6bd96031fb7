#pragma once

#include "main/main_program.h"

namespace kv {

// The start of a printout (a chart page, its cover sheet or the explanation): the printer
// set-up (print style and port), then three empty lines unless the style is
// the single-sheet one. Throws PrinterFailure.
void start_printout_page(MainProgram& program);

}  // namespace kv
