#pragma once
// The forecast hand-off: where the forecast goes (screen, or printer too), the
// forecast heading on the screen and the printer, the reading code into
// FORECAST.DAT, and KV45MOD2 started in KV45's place to write the reading
// below the heading.

#include "main/main_program.h"

namespace kv {

// Runs after the forecast evaluation, with program.forecast_positions set.
// Starts KV45MOD2 and does not come back; it returns the menu redraw when the
// printer fails while the heading is printed or KV45MOD2 cannot be started
// (then with a line on row 24 that says why).
Step forecast_handoff(MainProgram& program);

}  // namespace kv
