#pragma once
// The chart on the screen, below its two-line header.

#include "main/main_program.h"

namespace kv {

// Ends with the menu redraw.
Step show_screen_chart(MainProgram& program);

}  // namespace kv
