#pragma once
// The main menu and the three ways back into it.

#include "main/main_program.h"

namespace kv {

// The main screen's frames without the menu: what stands behind a dialog.
void draw_menu_frames(MainProgram& program);
// Full redraw of the main screen, then the menu.
Step redraw_main_menu(MainProgram& program);
// Blanks the frame's inside from row 10, then the menu.
Step abandon_to_main_menu(MainProgram& program);
// Blanks the frame's inside from row 5, then the menu.
Step return_to_main_menu(MainProgram& program);

}  // namespace kv
