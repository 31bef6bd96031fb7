// KV45, the main program.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "main/command_line.h"
#include "main/main_loop.h"
#include "main/report_command.h"
#include "platform/local_clock.h"
#include "platform/program_switch.h"
#include "platform/terminal_host.h"
#include "ui/console.h"
#include "ui/printer.h"
#include "ui/program_handover.h"

namespace {

int run_report(int argc, char** argv) {
  using namespace kv;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const ReportEnvironment env{local_today(), utc_stamp(), executable_directory()};
  return run_report_command(args, env, STDOUT_FILENO, stderr);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kv;
  const CommandLine command_line = read_command_line(argc, argv);
  if (command_line == CommandLine::report) return run_report(argc, argv);
  if (command_line != CommandLine::run) return answer_command_line(command_line, stdout, stderr);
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
    const bool handed_over = take_over_handover(console, printer);
    MainProgram program(console, printer);
    program.started_by_module = handed_over;
    run_main_program(program);
  } catch (const std::exception& e) {
    // A data file that cannot be created or written, and the like.
    host->restore_terminal();
    std::fprintf(stderr, "KV45: %s\n", e.what());
    return 1;
  }
  return 0;
}
