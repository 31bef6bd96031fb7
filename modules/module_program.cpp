#include "modules/module_program.h"

#include <unistd.h>

#include <cstdio>

#include "core/record_file.h"
#include "modules/module_guard.h"
#include "ui/console.h"
#include "ui/display_mode.h"
#include "ui/file_failure_line.h"
#include "ui/print_channel.h"
#include "ui/program_start.h"

namespace kv {

void run_module_body(Console& console, PrintChannel& printer, ModuleBody body,
                     WayBack after_fault) {
  try {
    body(console, printer);
  } catch (const DataFileError& fault) {
    console.set_display_mode(detect_display_type());  // the fault may come before the module set it
    printer.give_up();                                // a job cut short by the fault is not printed
    show_fault_until_key(console, fault);
    return_to_main_program(console, printer, after_fault, &fault);
  }
}

namespace {

// The refusal goes to the terminal's own screen, after the program has left
// the alternate one, so it stays readable in the shell: grey on black on a
// cleared screen from row 1, column 1.
void write_guard_message() {
  const bool terminal = ::isatty(STDOUT_FILENO) == 1;
  if (terminal) std::fputs("\x1b[0;37;40m\x1b[H\x1b[2J", stdout);
  for (std::string_view line : kGuardMessage) std::printf("%.*s\n", int(line.size()), line.data());
  if (terminal) std::fputs("\x1b[0m", stdout);
  std::fflush(stdout);
}

}  // namespace

int run_module_program(const char* name, ModuleBody body, WayBack after_fault) {
  return run_program(name, [body, after_fault](RunningProgram& running) {
    try {
      run_module_body(running.console, running.printer, body, after_fault);
    } catch (const StartRefused&) {
      throw ProgramExit{0, write_guard_message};
    }
    return 0;
  });
}

}  // namespace kv
