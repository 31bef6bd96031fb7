#pragma once
// The display class of the screen the programs draw for, as the PC's video
// adapter told it: the colour pairs each screen chooses depend on it. It is
// not the terminal's colour depth, which only says how the chosen colours
// reach the terminal.

namespace kv {

enum class DisplayMode {
  monochrome = 0,  // monochrome display adapter
  hercules = 1,    // monochrome graphics adapter
  cga = 2,
  ega = 3,
  vga = 4,
};

// The screens draw with their colour pairs; the monochrome ones otherwise.
constexpr bool draws_in_colour(DisplayMode mode) { return mode > DisplayMode::hercules; }
// EGA and VGA: the exit box's colour pair needs more than a CGA's.
constexpr bool above_cga(DisplayMode mode) { return mode > DisplayMode::cga; }

// KV45_DISPLAY (0 to 4) when set; otherwise monochrome when NO_COLOR is set
// and not empty; otherwise VGA.
DisplayMode detect_display_type();

}  // namespace kv
