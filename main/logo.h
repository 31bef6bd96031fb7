#pragma once

#include "main/main_program.h"

namespace kv {

// The logo screen with the animated block-letter banner; returns when a key
// is pressed or a mouse button clicked during one of its waits.
void show_logo(MainProgram& program);

}  // namespace kv
