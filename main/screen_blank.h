#pragma once

#include "main/main_program.h"

namespace kv {

// Blanks the screen until a key is pressed, then redraws the menu.
Step screen_blank(MainProgram& program);

}  // namespace kv
