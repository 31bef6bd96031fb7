#pragma once
// Row 24, below the framed screens: one line telling that a data file could
// not be changed and was left as it was, or that one could not be used at all.

#include "core/record_file.h"
#include "ui/palette.h"

namespace kv {

class Console;

void show_file_failure(Console& console, const DataFileError& failure);
// The file and its fault, " - PRESS ANY KEY ", until a key comes (an armed
// F10 counts as any key). The scrolling region becomes the whole screen.
void show_fault_until_key(Console& console, const DataFileError& fault);
// Row 24 as the screen had it before: spaces in `background`.
void clear_file_failure(Console& console, const Scheme& background);

}  // namespace kv
