#pragma once
// The program frame of a module (KV45MOD2, KV45MOD3): it takes the terminal
// over, continues on the screen and printer that KV45 handed over, runs the
// module and ends it in each of the ways a module can end.

namespace kv {

class Console;
class Printer;

// The module's work; it ends with return_to_main_program.
using ModuleBody = void (*)(Console& console, Printer& printer);

// Runs `body` on the terminal and returns the exit status:
// - KV45 started in the module's place: no return at all;
// - refused by the start guard: 0, the guard message written on the normal
//   screen after the terminal is given back, so that it stays in the shell;
// - KV45 could not be started, a data file fault, no terminal: 1, with one
//   line on standard error after the terminal is given back.
int run_module_program(const char* name, ModuleBody body);

}  // namespace kv
