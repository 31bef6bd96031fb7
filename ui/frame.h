#pragma once
// The double-line frame that boxes most screens.

namespace kv {

class Console;

// A double-line frame whose top-left corner is at row, col, around
// inner_rows x inner_cols cells blanked in the current background; drawn
// at the cursor in the current colours. The caller keeps it within rows 1-24.
void draw_frame(Console& console, int row, int col, int inner_rows, int inner_cols);

}  // namespace kv
