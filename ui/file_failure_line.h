#pragma once
// Row 24, below the framed screens: one line telling that a data file could
// not be changed and was left as it was.

#include "core/record_file.h"
#include "ui/palette.h"

namespace kv {

class Console;

void show_file_failure(Console& console, const DataFileError& failure);
// Row 24 as the screen had it before: spaces in `background`.
void clear_file_failure(Console& console, const Scheme& background);

}  // namespace kv
