#pragma once
// The program frame of a module (KV45MOD2, KV45MOD3): it takes the terminal
// over, continues on the screen and printer that KV45 handed over, runs the
// module and ends it in each of the ways a module can end.

#include "modules/return_to_main.h"

namespace kv {

class Console;
class PrintChannel;

// The module's work; it ends with return_to_main_program.
using ModuleBody = void (*)(Console& console, PrintChannel& printer);

// Runs `body` on the terminal and returns the exit status:
// - KV45 started in the module's place: no return at all;
// - a data file that cannot be used (FORECAST.DAT, COMPAT.DAT, NAMES.DAT):
//   the line of run_module_body, a key, and KV45 by the way `after_fault`;
// - refused by the start guard: 0, the guard message written on the normal
//   screen after the terminal is given back, so that it stays in the shell;
// - KV45 could not be started, no terminal: 1, with one line on standard
//   error after the terminal is given back.
int run_module_program(const char* name, ModuleBody body, WayBack after_fault);

// Runs `body` on the console. A data file fault in it ends the module's work:
// the file and its fault on row 24 until a key, the print job begun given up,
// then return_to_main_program by `after_fault`, which starts KV45 whatever
// the files say.
void run_module_body(Console& console, PrintChannel& printer, ModuleBody body, WayBack after_fault);

}  // namespace kv
