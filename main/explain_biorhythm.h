#pragma once
// Menu key W: what a biorhythm is, on five screen pages or on the printer.

#include "main/main_program.h"

namespace kv {

// Asks for screen or printer, then shows the pages or prints the explanation.
Step explain_biorhythm(MainProgram& program);

}  // namespace kv
