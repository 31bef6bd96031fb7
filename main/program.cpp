// KV45, the main program.
#include <cstdio>
#include <exception>
#include <memory>

#include "main/main_loop.h"
#include "platform/terminal_host.h"
#include "ui/console.h"
#include "ui/printer.h"
#include "ui/program_handover.h"

int main() {
  using namespace kv;
  std::unique_ptr<TerminalHost> host;
  try {
    host = std::make_unique<TerminalHost>();
  } catch (const TerminalError& e) {
    std::fprintf(stderr, "KV45: %s\n", e.what());
    return 1;
  }
  try {
    Console console(*host);
    Printer printer(*host);
    take_over_handover(console, printer);
    MainProgram program(console, printer);
    run_main_program(program);
  } catch (const std::exception& e) {
    // A data file that cannot be created or written, and the like.
    host->restore_terminal();
    std::fprintf(stderr, "KV45: %s\n", e.what());
    return 1;
  }
  return 0;
}
