#include "modules/module_program.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "core/record_file.h"
#include "modules/module_guard.h"
#include "platform/terminal_host.h"
#include "ui/console.h"
#include "ui/display_mode.h"
#include "ui/file_failure_line.h"
#include "ui/printer.h"
#include "ui/program_handover.h"

namespace kv {

void run_module_body(Console& console, Printer& printer, ModuleBody body, WayBack after_fault) {
  try {
    body(console, printer);
  } catch (const DataFileError& fault) {
    console.set_display_mode(detect_display_type());  // the fault may come before the module set it
    printer.end_stopped_job();
    show_fault_until_key(console, fault);
    return_to_main_program(console, printer, after_fault);
  }
}

int run_module_program(const char* name, ModuleBody body, WayBack after_fault) {
  std::unique_ptr<TerminalHost> host;
  try {
    host = std::make_unique<TerminalHost>();
  } catch (const TerminalError& e) {
    std::fprintf(stderr, "%s: %s\n", name, e.what());
    return 1;
  }
  try {
    Console console(*host);
    Printer printer(*host);
    printer.set_wait_guard([&console] { console.look_for_f10(); });
    take_over_handover(console, printer);
    run_module_body(console, printer, body, after_fault);
    return 0;
  } catch (const StartRefused&) {
    host->restore_terminal();
    for (std::string_view line : kGuardMessage)
      std::printf("%.*s\n", int(line.size()), line.data());
    std::fflush(stdout);
    return 0;
  } catch (const ProgramSwitchFailed& f) {
    host->restore_terminal();
    std::fprintf(stderr, "%s: cannot start %s: %s\n", name, f.program.c_str(), f.reason.c_str());
    return 1;
  } catch (const std::exception& e) {
    host->restore_terminal();
    std::fprintf(stderr, "%s: %s\n", name, e.what());
    return 1;
  }
}

}  // namespace kv
