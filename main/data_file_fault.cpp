#include "main/data_file_fault.h"

#include "ui/file_failure_line.h"

namespace kv {

Step show_data_file_fault(MainProgram& program, const DataFileError& fault) {
  program.printer.reset();  // the half-sent printout of the request is dropped
  show_fault_until_key(program.console, fault);
  return Step::redraw_main_menu;
}

}  // namespace kv
