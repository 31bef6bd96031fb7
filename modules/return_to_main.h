#pragma once
// The way back from a module: a small "Please Wait" box, then KV45 is started
// again in place of the module and goes straight to its main menu.

namespace kv {

class Console;
class DataFileError;
class PrintChannel;

enum class WayBack {
  forecast_report,  // KV45MOD2 after its key wait; FORECAST.DAT stays as it is
  compat_abandon,   // KV45MOD3 given up: the panel rows are blanked first
  compat_finish,    // KV45MOD3 after the comparison, or a failure at its printer prompt
};

// The last step of every run of a module; does not return. KV45MOD3 writes
// "S" into FORECAST.DAT's output flag first, so that KV45 skips its logo;
// when that fails, the fault is shown until a key (unless it is `shown`, the
// fault the module has just shown) and KV45 is started all the same.
// The screen, the printer port and the output flag cross to KV45; a print
// job still open is given up, never left to print as the start of another. Throws
// ProgramSwitchFailed when KV45 cannot be started (run_module_program then ends the module with one
// line on standard error).
[[noreturn]] void return_to_main_program(Console& console, PrintChannel& printer, WayBack way,
                                         const DataFileError* shown = nullptr);

}  // namespace kv
