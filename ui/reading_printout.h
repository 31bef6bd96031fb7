#pragma once
// A forecast reading on the printer, below the printed heading: KV45MOD2
// prints it after KV45's heading, KV45's forecast command after its own.

#include "core/readings.h"
#include "ui/print_channel.h"

namespace kv {

// The reading's lines, then the form feed that ends the page. Throws
// PrinterFailure.
void print_reading(PrintChannel& printer, const Reading& reading);

}  // namespace kv
