#include "main/compat_handoff.h"

#include "core/handoff_files.h"
#include "ui/program_handover.h"
#include "ui/window_box.h"

namespace kv {

namespace {

constexpr char kArmed = '1';
constexpr ScreenText kPleaseWait{13, 35, "Please Wait"};

}  // namespace

Step compat_handoff(MainProgram& program) {
  Console& con = program.console;
  write_compat_token(kArmed);
  window_box(con, "", 2, 11, 24, 15, 55, box_attribute(con, palette::compat_handoff_box),
             box_border::double_across, -box_shadow::lower_right, box_sound::chirp);
  con.use(palette::please_wait);
  con.at(kPleaseWait);
  try {
    switch_to_program(con, program.printer, "KV45MOD3");
  } catch (const ProgramSwitchFailed&) {
    return Step::redraw_main_menu;
  }
}

}  // namespace kv
