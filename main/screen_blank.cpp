/*
 * Clears the screen with both colours set to 0 and holds it until a key.
 */
#include "main/screen_blank.h"

namespace kv {

Step screen_blank(MainProgram& program) {
  Console& con = program.console;
  con.set_colours({0, 0});
  con.clear();
  con.wait_key();
  return Step::redraw_main_menu;
}

}  // namespace kv
