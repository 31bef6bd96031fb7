// KV45, the main program.
#include <unistd.h>

#include <cstdio>

#include "main/main_loop.h"
#include "reports/command_line.h"
#include "ui/program_start.h"

int main(int argc, char** argv) {
  using namespace kv;
  if (read_command_line(argc, argv).what != CommandLine::run)
    return answer_command_line(argc, argv, stdout, STDOUT_FILENO, stderr);
  return run_program("KV45", [](RunningProgram& running) {
    MainProgram program(running.console, running.printer);
    // Must be set before the loop starts: start_up reads it to decide whether a data file fault
    // becomes a menu notice or is thrown on.
    program.started_by_module = running.handed_over;
    run_main_program(program);
    return 0;
  });
}
