/*
 * Takes the terminal over, runs the work on a console and printer built there, and turns each
 * handled ending into an exit status. The host is declared outside the second try block, so the
 * handlers can still use it.
 */
#include "ui/program_start.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "platform/terminal_host.h"
#include "ui/program_handover.h"

namespace kv {

RunningProgram::RunningProgram(Host& host) : console(host), printer(host) {
  printer.set_wait_guard([this] { console.look_for_f10(); });
  handed_over = take_over_handover(console, printer);
}

int run_program(const char* name, const ProgramWork& work) {
  std::unique_ptr<TerminalHost> host;
  try {
    host = std::make_unique<TerminalHost>();
  } catch (const TerminalError& e) {
    std::fprintf(stderr, "%s: %s\n", name, e.what());
    return 1;
  }
  try {
    RunningProgram program(*host);
    return work(program);
  } catch (const ProgramExit& exit) {
    // Unwinding has already destroyed the console and printer here, so exit.write must not refer
    // to them.
    host->restore_terminal();
    if (exit.write) exit.write();
    return exit.status;
  } catch (const ProgramSwitchFailed& f) {
    host->restore_terminal();
    std::fprintf(stderr, "%s: cannot start %s: %s\n", name, f.program.c_str(), f.reason.c_str());
    return 1;
  } catch (const std::exception& e) {
    // A data file that cannot be created or written, and the like.
    host->restore_terminal();
    std::fprintf(stderr, "%s: %s\n", name, e.what());
    return 1;
  }
}

}  // namespace kv
