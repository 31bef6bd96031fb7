#pragma once
// Which colours the terminal is sent. COLORTERM=truecolor or 24bit: the exact
// VGA palette as 24-bit colours. Otherwise a terminal with 256 colours (TERM
// ending in -256color, or a terminfo entry with at least 256 colours): the
// nearest entries of the 256-colour cube and grey ramp (16-255), which
// terminal themes leave alone, so the PC's contrasts hold. Otherwise the 16
// ANSI colours, which themes may draw in their own shades: there a pair
// that those shades would make hard to read is drawn with the nearest
// readable pair of ANSI colours.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/terminfo.h"

namespace kv {

enum class ColourDepth { ansi16, palette256, truecolor };

// The colours for a terminal of type `term` (TERM) with `colorterm`
// (COLORTERM; either may be null) and its terminfo entry's `facts`. None for
// a terminal that cannot show the screen: TERM unset, empty or "dumb".
std::optional<ColourDepth> colour_depth(const char* term, const char* colorterm,
                                        const TerminfoFacts& facts);

// PC colour 0-15 in the VGA palette, as 0xRRGGBB.
uint32_t vga_rgb(int pc);
// The entry 16-255 of the 256-colour palette nearest to PC colour 0-15.
int palette256_index(int pc);

// ANSI colour 0-15 (8-15 the bright ones) in xterm's default palette, as 0xRRGGBB.
uint32_t xterm16_rgb(int ansi);

// A PC text pair in the 16 ANSI colours (0-15; SGR 30-37 and 90-97 for the
// foreground, 40-47 for the background).
struct AnsiPair {
  int fg = 7;
  int bg = 0;
  bool operator==(const AnsiPair&) const = default;
};

// PC foreground 0-15 on background 0-7 in the ANSI colours: the same colours
// in ANSI order, unless xterm's default shades or the VGA palette would make
// the pair less readable than on the PC, that is below 0.9 times its VGA
// contrast, or below 3:1 where the VGA pair has more. Then the nearest pair
// that reads well in both: another foreground if one does (a bright one for
// a bright foreground), otherwise another pair of the eight dark backgrounds.
AnsiPair ansi16_pair(int pc_fg, int pc_bg);
// The same pair worked out anew from the contrasts, which ansi16_pair keeps
// in a table.
AnsiPair readable_ansi16_pair(int pc_fg, int pc_bg);

// The WCAG contrast ratio of two colours (1 to 21).
double contrast_ratio(uint32_t a, uint32_t b);

}  // namespace kv
