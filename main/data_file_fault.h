#pragma once
// A data file that cannot be read or written once the menu is up: the one
// line that says so on row 24, a key, then the main menu. The session goes on.

#include "core/record_file.h"
#include "main/main_program.h"

namespace kv {

Step show_data_file_fault(MainProgram& program, const DataFileError& fault);

}  // namespace kv
