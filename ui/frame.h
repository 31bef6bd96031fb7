#pragma once
// The double-line frame that boxes most screens, and the two frames the
// menus and dialogs share.

namespace kv {

class Console;
struct Scheme;

// A double-line frame whose top-left corner is at row, col, around
// inner_rows x inner_cols cells blanked in the current background; drawn
// at the cursor in the current colours. The caller keeps it within rows 1-24.
void draw_frame(Console& console, int row, int col, int inner_rows, int inner_cols);

// The main frame of the menus and dialogs, rows 4 to 23, with the version
// banner in its top line.
void draw_main_frame(Console& console);

// The title box inside the main frame, rows 7 to 9, in its colours, which
// stay in use; its title goes at kTitleRow, kTitleCol.
void draw_title_box(Console& console, const Scheme& colours);
inline constexpr int kTitleRow = 8;
inline constexpr int kTitleCol = 26;

}  // namespace kv
