#pragma once
// The program switch as the programs use it: the next program continues on
// the same screen (cells, colours, cursor, scrolling region), on the same
// printer port, whose open device stays open across the switch, and with the
// hand-off records this program wrote for it (core/handoff_files.h).

#include <string>

#include "core/handoff_files.h"

namespace kv {

class Console;
class PrintChannel;

// The program that was to be started could not be (missing, not executable,
// no room for the handover). `reason` is one line, e.g. "No such file or
// directory".
struct ProgramSwitchFailed {
  std::string program;
  std::string reason;
};

// Shows the console's image, then starts the sibling program `program` in
// place of this one, handing over the console, the printer's port and
// `handoff`. Does not return: throws ProgramSwitchFailed when the program
// cannot be started.
[[noreturn]] void switch_to_program(Console& console, const PrintChannel& printer,
                                    const std::string& program, const Handoff& handoff = {});

// At a program's start: continues on the screen and printer port that the
// previous program handed over. False when nothing was handed over (the
// program was started by hand).
bool take_over_handover(Console& console, PrintChannel& printer);

// The hand-off records the previous program handed over; none for a program
// started by hand.
Handoff handed_off(Console& console);

}  // namespace kv
