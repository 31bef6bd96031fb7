#include "printouts/printout_start.h"

#include "ui/printer_ready.h"

namespace kv {

namespace {

constexpr int kLeadingBlankLines = 3;

}  // namespace

bool start_printout_page(PrintChannel& printer) {
  // What was printed so far goes to the port it was printed for.
  printer.flush();
  const bool single_sheet = prepare_printer(printer);
  if (!single_sheet)
    for (int k = 0; k < kLeadingBlankLines; ++k) printer.line_end();
  return single_sheet;
}

}  // namespace kv
