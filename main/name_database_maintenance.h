#pragma once
// Menu key D: the name database on its list screen, where entries are added,
// edited and deleted one at a time, each change written at once.

#include "main/main_program.h"

namespace kv {

// The list screen in maintenance mode and its key loop, until ESC.
Step name_database_maintenance(MainProgram& program);

}  // namespace kv
