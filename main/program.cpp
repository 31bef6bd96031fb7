// KV45, the main program.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "main/main_loop.h"
#include "reports/command_line.h"
#include "reports/report_command.h"
#include "ui/program_start.h"

namespace {

int run_report(int argc, char** argv) {
  using namespace kv;
  const std::vector<std::string> args(argv + 1, argv + argc);
  return run_report_command(args, host_report_environment(), STDOUT_FILENO, stderr);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kv;
  const CommandLine command_line = read_command_line(argc, argv);
  if (command_line == CommandLine::report) return run_report(argc, argv);
  if (command_line != CommandLine::run) return answer_command_line(command_line, stdout, stderr);
  return run_program("KV45", [](RunningProgram& running) {
    MainProgram program(running.console, running.printer);
    program.started_by_module = running.handed_over;
    run_main_program(program);
    return 0;
  });
}
