#pragma once
// The chart part of a print job, from its first page header to its final form
// feed.

#include "main/main_program.h"

namespace kv {

// Throws PrinterFailure.
void print_chart(MainProgram& program);

}  // namespace kv
