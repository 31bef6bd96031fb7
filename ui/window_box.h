#pragma once
// The pop-up box of the hand-over screens: a filled rectangle with one of six
// borders, an optional title in the top or bottom border, an optional drop
// shadow and an optional opening effect in which the box grows from its
// centre at an even pace.

#include <cstdint>
#include <string_view>

#include "ui/palette.h"

namespace kv {

class Console;

// Border styles (argument border_style).
namespace box_border {
inline constexpr int none = 0;           // spaces
inline constexpr int double_line = 1;    // 201 205 187 186 ...
inline constexpr int single_line = 2;    // 218 196 191 179 ...
inline constexpr int double_across = 3;  // double horizontal, single vertical
inline constexpr int double_down = 4;    // single horizontal, double vertical
inline constexpr int solid = 5;          // half and full blocks
}  // namespace box_border

// Shadow places (argument shadow); a negative value also makes the box grow.
namespace box_shadow {
inline constexpr int upper_left = 2;
inline constexpr int upper_right = 3;
inline constexpr int lower_right = 4;
inline constexpr int lower_left = 5;
}  // namespace box_shadow

// Sounds (argument sound).
namespace box_sound {
inline constexpr int none = 0;
inline constexpr int chirp = 1;  // before the growing effect, only when growing
inline constexpr int click = 2;  // when the box is complete
inline constexpr int bell = 3;   // the terminal bell, when the box is complete
}  // namespace box_sound

// Draws the box straight into the console's cells (Console::put_cell): the
// cursor and the current colours stay as they are.
//
//   title         text set into the border; empty: none
//   title_place   1 top left, 2 top centre, 3 top right, 4 bottom left,
//                 5 bottom centre, 6 bottom right, other values as 1;
//                 negative: the same place, the title in swapped colours
//   top, left, bottom, right   the box's rows and columns, 1-based
//   attribute     background * 16 + foreground (+ 128 blink)
//   border_style  0 to 5 (box_border), other values as 0
//   shadow        2 to 5 (box_shadow), other magnitudes none; negative: grow
//   sound         0 to 3 (box_sound)
//
// Each frame of the growing effect and the finished box are shown on the
// terminal as they are drawn, paced by the host's clock: a fill of any size
// takes 51 pauses of 416 timer counts (about 8.9 ms), the chirp about 42.5 ms
// and the click about 3 ms, all silent. Cells that would fall off the screen
// (a shadow or title at the edge) are left out.
void window_box(Console& console, std::string_view title, int title_place, int top, int left,
                int bottom, int right, int attribute, int border_style, int shadow, int sound);

// The attribute byte of a colour pair: background * 16 + foreground, with a
// blinking foreground (16-31) as the blink bit.
int box_attribute(Pair p);
// The attribute of the scheme's pair for the console's display mode.
int box_attribute(const Console& console, const Scheme& s);
// The title attribute of a negative title place: foreground and background
// exchanged, the foreground's intensity dropped, blink becoming intensity.
int swapped_attribute(int attribute);

// Reference lengths of the box's pauses and sounds, in microseconds.
namespace box_timing {
// The interval timer's count moves 2 * 1 193 182 times a second.
inline constexpr double kCountsPerSecond = 2.0 * 1193182.0;
inline constexpr int64_t counts_us(double counts) {
  return int64_t(counts * 1e6 / kCountsPerSecond + 0.5);
}
inline constexpr int kPausesPerFill = 51;
inline constexpr double kPauseCounts = 416;
// Ten tones of (20 - k) * 700 counts, k = 1 to 10.
inline constexpr double kChirpCounts = 700.0 * (19 + 18 + 17 + 16 + 15 + 14 + 13 + 12 + 11 + 10);
inline constexpr int64_t kClickUs = 3000;
inline constexpr int64_t fill_us() {
  return counts_us(kPausesPerFill * kPauseCounts);
}
inline constexpr int64_t chirp_us() {
  return counts_us(kChirpCounts);
}
}  // namespace box_timing

}  // namespace kv
