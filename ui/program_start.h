#pragma once
// How each of the three programs starts and ends: the terminal taken over,
// the console and the printer on it, F10 looked for whenever the printer
// makes the program wait, and the screen and port the previous program
// handed over. When the work ends by an exception, the terminal is given
// back first, then one line goes to standard error and the status is 1;
// a ProgramExit ends with its own status and words instead.

#include <functional>

#include "ui/console.h"
#include "ui/print_channel.h"

namespace kv {

// A program's console and printer on the host, with F10 looked for whenever
// the printer makes the program wait, continued on what the previous program
// handed over.
struct RunningProgram {
  explicit RunningProgram(Host& host);
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  Console console;
  PrintChannel printer;
  bool handed_over = false;  // false for a program started by hand
};

// Thrown by a program's work to end the program with `status`; `write`, when
// set, writes to the normal screen after the terminal is given back.
struct ProgramExit {
  int status = 0;
  std::function<void()> write;
};

// The program's work; returns the exit status.
using ProgramWork = std::function<int(RunningProgram& program)>;

// Runs `work` on the terminal; `name` begins the line on standard error.
int run_program(const char* name, const ProgramWork& work);

}  // namespace kv
