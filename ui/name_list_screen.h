#pragma once
// The list screen of the 34 slots of NAMES.DAT, and the name picker.

#include <string>
#include <string_view>

#include "core/calendar.h"

namespace kv {

class Console;

enum class NameListMode { maintenance, select };

void draw_name_list(Console& console, NameListMode mode);

// The list screen in select mode with a program's own title (row 3) and
// command line (row 23), each 80 characters.
struct SelectTexts {
  std::string_view title;
  std::string_view command_line;
};
void draw_name_list(Console& console, const SelectTexts& texts);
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

// An answer to a name question that opens the name list instead: X or x alone.
bool opens_name_list(std::string_view answer);

}  // namespace kv
