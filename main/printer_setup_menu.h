#pragma once
// Menu key P: the printer port and print style, each marked where it stands
// and changed, and stored, the moment its number key is pressed.

#include "main/main_program.h"

namespace kv {

// The menu and its key loop, until ESC. A settings file that cannot be read
// or written is named on row 24 until the next key; the menu stays.
Step printer_setup_menu(MainProgram& program);

}  // namespace kv
