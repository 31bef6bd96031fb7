#include "modules/module_program.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "modules/module_guard.h"
#include "platform/terminal_host.h"
#include "ui/console.h"
#include "ui/printer.h"
#include "ui/program_handover.h"

namespace kv {

int run_module_program(const char* name, ModuleBody body) {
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
    take_over_handover(console, printer);
    body(console, printer);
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
