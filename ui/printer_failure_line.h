#pragma once
// Row 24 after a module's printout failed: the failure message and, when the
// printer gave one, its own reason after it, cut to fit the row.

#include "ui/print_channel.h"

namespace kv {

class Console;

void show_printer_failure_line(Console& console, const PrinterFailure& failure);
// The line, then a key; an armed F10 counts as any key, since the way on is
// the same.
void show_printer_failure_until_key(Console& console, const PrinterFailure& failure);

}  // namespace kv
