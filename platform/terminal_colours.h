#pragma once
// Which colours the terminal is sent. COLORTERM=truecolor or 24bit: the exact
// VGA palette as 24-bit colours. Otherwise a terminal with 256 colours (TERM
// ending in -256color, or a terminfo entry with at least 256 colours): the
// nearest entries of the 256-colour cube and grey ramp (16-255), which
// terminal themes leave alone, so the PC's contrasts hold. Otherwise the 16
// ANSI colours, which themes may draw in their own shades.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kv {

enum class ColourDepth { ansi16, palette256, truecolor };

// The colours for a terminal of type `term` (TERM) with `colorterm`
// (COLORTERM; either may be null). None for a terminal that cannot show the
// screen: TERM unset, empty or "dumb".
std::optional<ColourDepth> colour_depth(const char* term, const char* colorterm);

// The "colors" number of the terminfo entry of `term`, looked up where
// ncurses looks ($TERMINFO, ~/.terminfo, $TERMINFO_DIRS, /etc/terminfo,
// /lib/terminfo, /usr/share/terminfo); -1 when there is no usable entry.
int terminfo_colours(std::string_view term);

// PC colour 0-15 in the VGA palette, as 0xRRGGBB.
uint32_t vga_rgb(int pc);
// The entry 16-255 of the 256-colour palette nearest to PC colour 0-15.
int palette256_index(int pc);

}  // namespace kv
