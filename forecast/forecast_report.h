#pragma once
// KV45MOD2's whole run: the reading of the forecast code that KV45 left in
// FORECAST.DAT, written below the forecast heading on the screen and, for a
// printed forecast, on the printer, where it ends the page; then a key, and
// KV45 again.

namespace kv {

class Console;
class PrintChannel;

// Continues on the screen (heading on rows 2-5, cursor at row 7) and the
// printer that KV45 handed over. Does not return: it ends with the way back
// to KV45, or with the start guard's refusal (StartRefused).
void forecast_report(Console& console, PrintChannel& printer);

}  // namespace kv
