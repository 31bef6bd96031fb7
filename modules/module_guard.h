#pragma once
// The start guard of the two modules: KV45MOD2 and KV45MOD3 run only when
// KV45 has just handed over to them. A module started by hand shows the guard
// message and ends.

#include <array>
#include <string_view>

#include "core/handoff_files.h"

namespace kv {

class Console;

// Thrown by the guard once the guard message is on the console: the module
// ends, and its program frame (run_module_program) writes the message again
// on the terminal's normal screen, where it stays readable in the shell.
struct StartRefused {};

inline constexpr std::array<std::string_view, 2> kGuardMessage{
    "This is not the main program file!",
    "Type KV or KV45 to run Kestravia...",
};

// KV45MOD3, as its first step, before anything is drawn: the token KV45
// handed over (COMPAT.DAT's for a module started by hand) is used up (a space written back) when it
// is anything but a space, and the module goes on; a space refuses (throws StartRefused).
void check_started_by_main(Console& console);

// KV45MOD2, after it has set its colours and read FORECAST.DAT: a forecast
// code of three spaces refuses (throws StartRefused); anything else, three
// zero bytes included, goes on. The file is not changed.
void check_started_by_main(Console& console, const ForecastRecord& record);

}  // namespace kv
