/*
 * Runs the comparison as a loop of steps, each returning the next, with the collected answers in
 * one ComparisonProgram. The loop has no exit of its own: the abandon and finish steps leave
 * through return_to_main_program.
 */
#include "compat/comparison_module.h"

#include "compat/comparison_dialog.h"
#include "compat/comparison_menu.h"
#include "compat/comparison_report.h"
#include "modules/module_guard.h"
#include "modules/return_to_main.h"
#include "ui/display_mode.h"

namespace kv {

namespace {

ComparisonStep run_step(ComparisonProgram& program, ComparisonStep step) {
  switch (step) {
    case ComparisonStep::date:
      return ask_comparison_date(program);
    case ComparisonStep::person:
      return ask_comparison_person(program);
    case ComparisonStep::report:
      show_cancel_hint(program.console);
      return comparison_report(program);
    case ComparisonStep::abandon:
      return_to_main_program(program.console, program.printer, WayBack::compat_abandon);
    case ComparisonStep::finish:
      break;
  }
  return_to_main_program(program.console, program.printer, WayBack::compat_finish);
}

}  // namespace

void run_comparison_module(Console& console, PrintChannel& printer) {
  check_started_by_main(console);
  console.set_display_mode(detect_display_type());
  // Lives outside the loop, so the date and the completed persons survive an F10.
  ComparisonProgram program(console, printer);
  draw_comparison_menu(console);
  ComparisonStep step = ComparisonStep::date;
  for (;;) {
    try {
      // When F10 is thrown, step keeps its old value, and the handler chooses the next one from
      // the dialog's state.
      step = run_step(program, step);
    } catch (const F10Pressed&) {
      step = repeat_after_f10(program);
    }
  }
}

}  // namespace kv
