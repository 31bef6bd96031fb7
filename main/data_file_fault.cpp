#include "main/data_file_fault.h"

#include <string>

namespace kv {

namespace {

constexpr int kFaultRow = 24;

}  // namespace

Step show_data_file_fault(MainProgram& program, const DataFileError& fault) {
  Console& con = program.console;
  program.person_from_database = false;  // the request in progress is dropped
  program.printer.reset();               // and so is its half-sent printout
  con.set_scroll_region(1, kRows);
  std::string line(1, ' ');
  line.append(fault.what()).append(" - PRESS ANY KEY ");
  line.resize(kCols, ' ');
  con.use(palette::white_on_black);
  con.at(kFaultRow, 1, line);
  try {
    con.wait_key();
  } catch (const F10Pressed&) {
    // F10 is a key like any other here: the menu comes next anyway.
  }
  return Step::redraw_main_menu;
}

}  // namespace kv
