/*
 * Drives the session as a small state machine. run_main_program gets the first step from start_up,
 * and run_steps then passes each step to run_step, which calls the matching screen routine and
 * returns the step that follows. What one screen leaves for the next travels in the MainProgram
 * handed to them by reference. F10 and data file faults thrown by a step are caught in the loop
 * and turned into another step, so the session goes on.
 */
#include "main/main_loop.h"

#include "core/handoff_files.h"
#include "core/record_file.h"
#include "main/chart_print_request.h"
#include "main/compat_handoff.h"
#include "main/data_file_fault.h"
#include "main/exit_box.h"
#include "main/explain_biorhythm.h"
#include "main/forecast_evaluation.h"
#include "main/logo.h"
#include "main/main_menu.h"
#include "main/name_database_maintenance.h"
#include "main/printer_setup_menu.h"
#include "main/request_dialog.h"
#include "main/screen_blank.h"
#include "main/screen_chart.h"
#include "ui/display_mode.h"
#include "ui/program_handover.h"

namespace kv {

namespace {

Step show_logo_then_menu(MainProgram& program) {
  Console& con = program.console;
  con.set_colours({0, 0});
  con.clear();
  show_logo(program);
  con.clear();
  return Step::redraw_main_menu;
}

// Screens drawn over more than the menu's frame: an armed F10 there brings
// the whole menu back, so that nothing of them is left around it.
bool covers_more_than_the_frame(Step step) {
  // Step::database is absent because name_database_maintenance catches F10 itself and asks for the
  // full redraw.
  return step == Step::screen_blank || step == Step::logo || step == Step::exit ||
         step == Step::name_list;
}

}  // namespace

Step run_step(MainProgram& program, Step step) {
  switch (step) {
    case Step::redraw_main_menu:
      return redraw_main_menu(program);
    case Step::abandon_to_main_menu:
      return abandon_to_main_menu(program);
    case Step::return_to_main_menu:
      return return_to_main_menu(program);
    case Step::request_dialog:
      return run_request_dialog(program);
    case Step::name_list:
      return pick_request_person(program);
    case Step::back_from_name_list:
      draw_menu_frames(program);
      return resume_request_dialog(program);
    case Step::show_chart:
      return show_screen_chart(program);
    case Step::print_chart:
      return print_chart_request(program);
    case Step::forecast:
      return evaluate_forecast_day(program);
    case Step::explanation:
      return explain_biorhythm(program);
    case Step::printer_setup:
      return printer_setup_menu(program);
    case Step::database:
      return name_database_maintenance(program);
    case Step::screen_blank:
      return screen_blank(program);
    case Step::logo:
      return show_logo_then_menu(program);
    case Step::compatibility:
      return compat_handoff(program);
    // run_steps takes Step::exit itself before calling here; the case hands the step back
    // unchanged for a direct caller.
    case Step::exit:
      break;
  }
  return Step::exit;
}

Step start_up(MainProgram& program) {
  Console& con = program.console;
  con.set_scroll_region(1, kRows);
  con.set_colours({0, 0});
  con.clear();
  program.request_kind = RequestKind::chart;
  con.set_display_mode(detect_display_type());
  char flag = ' ';
  // The handlers in run_steps are not in place yet, so a fault thrown on from here leaves
  // run_main_program.
  try {
    flag = take_forecast_marker(handed_off(con));  // the module of this copy handed it back
  } catch (const DataFileError& fault) {
    // Back from a module, the session goes on at its menu with the fault.
    if (!program.started_by_module) throw;
    // Kept in the shared state because the menu that shows it is drawn by the next step, after
    // this function has returned.
    program.menu_notice = std::string(" ") + fault.what();
    return Step::redraw_main_menu;
  }
  if (flag == 'S' || flag == 'P') return Step::redraw_main_menu;
  show_logo(program);
  con.clear();
  return Step::redraw_main_menu;
}

void run_main_program(MainProgram& program) {
  run_steps(program, start_up(program));
}

void run_steps(MainProgram& program, Step step) {
  for (;;) {
    try {
      // The exit box is shown inside the try, so an F10 thrown from it leads back to a redrawn
      // menu instead of ending the session.
      if (step == Step::exit) {
        show_exit_box(program);
        return;
      }
      step = run_step(program, step);
    } catch (const F10Pressed&) {
      // A throw skips the assignment above, so step still names the routine that was running: F10
      // during Step::logo gives redraw_main_menu, during Step::forecast return_to_main_menu.
      step = covers_more_than_the_frame(step) ? Step::redraw_main_menu : Step::return_to_main_menu;
    } catch (const DataFileError& fault) {
      step = show_data_file_fault(program, fault);
    }
  }
}

}  // namespace kv
