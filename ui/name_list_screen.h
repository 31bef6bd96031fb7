#pragma once
// The list screen of the 34 slots of NAMES.DAT, and the name picker.

#include <string>

#include "core/calendar.h"

namespace kv {

class Console;

enum class NameListMode { maintenance, select };

void draw_name_list(Console& console, NameListMode mode);
// The parts of the list screen that change: the entries, listed until the
// first record past the end of the file, and the command line of row 23.
void draw_name_entries(Console& console);
void draw_name_command_line(Console& console, NameListMode mode);

struct PickedPerson {
  std::string name;
  CalendarDate birth_date;
};

// Select mode: reads the entry number at row 23, column 75 until it names a
// slot from 1 to 34, and returns that person.
PickedPerson pick_person(Console& console);

}  // namespace kv
