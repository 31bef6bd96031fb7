/*
 * Chains programs on one host: a switch arrives as a ProgramSwitched exception, whose state
 * run_switching puts into the host before run_program starts the program it names.
 */
#include "support/program_switching.h"

#include <stdexcept>

#include "compat/comparison_module.h"
#include "forecast/forecast_report.h"
#include "main/main_loop.h"
#include "main/main_program.h"
#include "modules/module_program.h"
#include "ui/console.h"
#include "ui/print_channel.h"
#include "ui/program_handover.h"
#include "ui/program_start.h"

namespace kv::test {

void run_program(ScriptedHost& host, const std::string& name) {
  RunningProgram running(host);
  Console& console = running.console;
  PrintChannel& printer = running.printer;
  if (name == "KV45") {
    MainProgram program(console, printer);
    program.started_by_module = running.handed_over;
    return run_main_program(program);
  }
  // Each module in its program frame, as its program runs it.
  if (name == "KV45MOD2")
    return run_module_body(console, printer, forecast_report, WayBack::forecast_report);
  if (name == "KV45MOD3")
    return run_module_body(console, printer, run_comparison_module, WayBack::compat_finish);
  throw std::invalid_argument("a switch to an unknown program " + name);
}

void run_switching(ScriptedHost& host, const std::function<void()>& first, int max_switches) {
  try {
    // A normal return ends the whole run; exceptions other than ProgramSwitched pass to the
    // caller.
    return first();
  } catch (const ProgramSwitched& switched) {
    // The budget counts the programs started after the first. With 0, the first switch already
    // ends in ScriptEnded.
    for (ProgramSwitched next = switched; max_switches-- > 0;) {
      host.inherited = next.state;
      try {
        return run_program(host, next.program);
      } catch (const ProgramSwitched& again) {
        // By now the old program's frame has been unwound, so its RunningProgram is destroyed
        // before the next one is built.
        next = again;
      }
    }
  }
  throw ScriptEnded();
}

}  // namespace kv::test
