/*
 * Prints the lines in order; an empty reading still ends a page.
 */
#include "ui/reading_printout.h"

namespace kv {

void print_reading(PrintChannel& printer, const Reading& reading) {
  for (std::string_view line : reading.lines) printer.line(line);
  printer.form_feed();
}

}  // namespace kv
