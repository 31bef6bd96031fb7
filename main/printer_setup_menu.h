#pragma once
// Menu key P: the printer port and print style, each marked where it stands
// and changed, and stored, the moment its number key is pressed.

#include "main/main_program.h"

namespace kv {

// The menu and its key loop, until ESC.
Step printer_setup_menu(MainProgram& program);

}  // namespace kv
