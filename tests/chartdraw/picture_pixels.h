#pragma once
// A picture's pixels, read back from a PNG, and the checks of a chart picture
// made on them: each curve's colour where its cycle values put it (and not
// where the opposite values would), the zero line, the critical-day marks.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chartdraw/chart_feed.h"

namespace kv::test {

struct Pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // row by row, 0xRRGGBB
  uint32_t at(int x, int y) const {
    return rgb[std::size_t(y) * std::size_t(width) + std::size_t(x)];
  }
};

// Empty (0x0) when the bytes are not a PNG.
Pixels png_pixels(std::string_view png);

// Whether a pixel within `radius` of (x, y) is near the colour.
bool colour_near(const Pixels& p, double x, double y, uint32_t rgb, int radius);

// The checks, as gtest failures that name the day and what was looked for.
void expect_curves_where_the_cycles_are(const Pixels& p, const ChartFeed& feed);
void expect_zero_line_and_critical_marks(const Pixels& p, const ChartFeed& feed);

// The share of pixels that differ visibly between two pictures of one size
// (1 when the sizes differ).
double differing_share(const Pixels& a, const Pixels& b);
// The share of 8x8 blocks whose mean colour differs visibly: what two
// renderers' different smoothing of edges leaves alike, and a line or a
// label that one of them lacks does not.
double differing_blocks(const Pixels& a, const Pixels& b);

}  // namespace kv::test
