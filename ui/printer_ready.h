#pragma once
// The printer set-up sent before a printout and the readiness panel that
// guards a print job.

#include <functional>

namespace kv {

class Console;
class PrintChannel;

// Sends the print style's control bytes and binds the channel to the port
// setting. Returns single_sheet: true for the "Lasers/Single Sheet" style.
bool prepare_printer(PrintChannel& printer);

enum class ReadyVariant { chart, explanation };

// Shows the readiness panel, waits for a key and runs the job under the
// printer failure guard; after a failure, a key runs the whole job again.
// Returns true when the job ran to its end, false after ESC (the caller then
// abandons to the main menu).
bool confirm_printer_ready(Console& console, PrintChannel& printer, ReadyVariant variant,
                           const std::function<void()>& job);

}  // namespace kv
