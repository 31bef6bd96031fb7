#pragma once
// PrintChannel port and print style (PRNTPORT.DAT, TYPESTYL.DAT) and the control
// bytes each print style sends before a printout.

#include <string_view>

namespace kv {

inline constexpr const char* kPortFile = "PRNTPORT.DAT";
inline constexpr const char* kStyleFile = "TYPESTYL.DAT";

// Byte 1 of record 1 of a settings file; '\0' when the file is missing (it is
// then created empty) or empty. A file that cannot be opened or read (a
// directory, no permission) throws DataFileError.
char read_setting(const char* file);
// Writes byte 1, keeping bytes 2 to 128 of the record, and syncs the file.
void write_setting(const char* file, char code);

// The LPT port (1-3) the port setting selects.
int selected_port();

struct PrintStyle {
  std::string_view bytes;  // ESC/P control bytes sent before a printout
  bool single_sheet;       // the "Lasers/Single Sheet" style
};

// The style a TYPESTYL.DAT code selects; an unrecognised code initialises.
const PrintStyle& print_style(char code);

}  // namespace kv
