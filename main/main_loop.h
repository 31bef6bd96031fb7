#pragma once
// KV45 from its start-up to its exit: each step's routine returns the next step.

#include "main/main_program.h"

namespace kv {

// The start-up sequence; returns the first step (the menu after the logo, or
// straight to the menu when a module has just handed back).
Step start_up(MainProgram& program);
// The start-up, then the steps until the exit.
void run_main_program(MainProgram& program);
// Runs one step's routine; returns the step after it.
Step run_step(MainProgram& program, Step step);
// Runs steps from `first` until the exit; F10 leads back to the menu.
void run_steps(MainProgram& program, Step first);

}  // namespace kv
