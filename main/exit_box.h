#pragma once

#include "main/main_program.h"

namespace kv {

// The farewell box; leaves the screen cleared to grey on black.
void show_exit_box(MainProgram& program);

}  // namespace kv
