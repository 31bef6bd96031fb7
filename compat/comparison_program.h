#pragma once
// KV45MOD3's state for one run, and the steps its screens hand on to.

#include <array>

#include "core/calendar.h"
#include "core/comparison.h"
#include "ui/console.h"
#include "ui/print_channel.h"

namespace kv {

// What the dialog has collected: the comparison date, then the persons.
struct ComparisonDialog {
  CalendarDate date;
  float day_number = 0;
  std::array<ComparisonPerson, 2> persons;
  int complete = 0;  // how many persons are complete, 0 to 2
};

// Each screen routine returns the step that follows it to the module's loop.
enum class ComparisonStep {
  date,     // the comparison date, then the first person
  person,   // the next person who is not complete
  report,   // the cancel hint, the output question and the report
  abandon,  // back to KV45, the panel blanked first
  finish,   // back to KV45
};

struct ComparisonProgram {
  ComparisonProgram(Console& c, PrintChannel& p) : console(c), printer(p) {}
  Console& console;
  PrintChannel& printer;
  ComparisonDialog dialog;
  // The name list or the report stands, over more than the menu's frame.
  bool whole_screen_covered = false;
};

}  // namespace kv
