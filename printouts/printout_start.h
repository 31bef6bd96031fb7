#pragma once

#include "ui/print_channel.h"

namespace kv {

// The start of a printout (a chart page, its cover sheet or the explanation): the printer
// set-up (print style and port), then three empty lines unless the style is
// the single-sheet one. Returns that single-sheet choice. Throws PrinterFailure.
bool start_printout_page(PrintChannel& printer);

}  // namespace kv
