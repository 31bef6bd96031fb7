#include "main/exit_box.h"

#include "ui/frame.h"
#include "ui/wait_key_or_click.h"

namespace kv {

namespace {

constexpr int kFarewellTicks = 45;

}  // namespace

void show_exit_box(MainProgram& program) {
  Console& con = program.console;
  // The only colour choice that needs an EGA or better.
  con.set_colours(above_cga(con.display_mode()) ? palette::exit_box_colour : palette::exit_box_mono);
  draw_frame(con, 11, 5, 3, 70);
  con.at(13, 15, "Thank you for using KESTRAVIA version 4.5");
  wait_key_or_click(con, kFarewellTicks);
  con.set_scroll_region(1, kRows);
  con.set_colours({7, 0});
  con.clear();
  con.flush();
}

}  // namespace kv
