#include "main/printout_start.h"

#include "ui/printer_ready.h"

namespace kv {

namespace {

constexpr int kLeadingBlankLines = 3;

}  // namespace

void start_printout_page(MainProgram& program) {
  PrintChannel& printer = program.printer;
  // What was printed so far goes to the port it was printed for.
  printer.flush();
  program.single_sheet = prepare_printer(printer);
  if (!program.single_sheet)
    for (int k = 0; k < kLeadingBlankLines; ++k) printer.line_end();
}

}  // namespace kv
