// KV45, the main program.
#include <cstdio>

#include "main/command_line.h"
#include "main/main_loop.h"
#include "ui/program_start.h"

int main(int argc, char** argv) {
  using namespace kv;
  const CommandLine command_line = read_command_line(argc, argv);
  if (command_line != CommandLine::run) return answer_command_line(command_line, stdout, stderr);
  return run_program("KV45", [](RunningProgram& running) {
    MainProgram program(running.console, running.printer);
    program.started_by_module = running.handed_over;
    run_main_program(program);
    return 0;
  });
}
