#pragma once
// The comparison menu screen of KV45MOD3: the main frame with its banner, the
// title box and the strip of row 20.

namespace kv {

class Console;

// The whole menu screen, drawn over what the screen shows.
void draw_comparison_menu(Console& console);
// The screen cleared to black, then the whole menu screen.
void draw_comparison_menu_on_a_clear_screen(Console& console);
// After F10: the frame's inside blanked, then the menu from its title box on.
void redraw_comparison_menu_after_f10(Console& console);

}  // namespace kv
