#pragma once
// Printer port and print style (PRNTPORT.DAT, TYPESTYL.DAT), the printer
// set-up sent before a printout, and the readiness panel that guards a job.

#include <functional>

namespace kv {

class Console;
class Printer;

inline constexpr const char* kPortFile = "PRNTPORT.DAT";
inline constexpr const char* kStyleFile = "TYPESTYL.DAT";

// Byte 1 of record 1 of a settings file; '\0' when the file is missing or empty.
char read_setting(const char* file);
// Writes byte 1, keeping bytes 2 to 128 of the record.
void write_setting(const char* file, char code);

// The LPT port (1-3) the port setting selects.
int selected_port();

// Sends the print style's control bytes and binds the channel to the port
// setting. Returns single_sheet: true for the "Lasers/Single Sheet" style.
bool prepare_printer(Printer& printer);

enum class ReadyVariant { chart, explanation };

// Shows the readiness panel, waits for a key and runs the job under the
// printer failure guard; after a failure, a key runs the whole job again.
// Returns true when the job ran to its end, false after ESC (the caller then
// abandons to the main menu).
bool confirm_printer_ready(Console& console, Printer& printer, ReadyVariant variant,
                           const std::function<void()>& job);

}  // namespace kv
