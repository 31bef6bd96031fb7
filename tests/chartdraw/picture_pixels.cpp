/*
 * Decodes a PNG into plain RGB values and checks a chart picture against positions worked out from
 * the feed it was drawn from. chart_layout turns the feed into coordinates, and the two
 * expectation functions look for a colour in a small square around each one, through colour_near
 * and shows. Curves and the zero line are judged just on days where nothing else is drawn close
 * by, which alone and ShownMarks decide. Both functions count what they judged, so a chart that
 * offers nothing to judge fails. The two differing functions need no feed and compare two
 * pictures, pixel by pixel or block by block.
 */
#include "picture_pixels.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "chartdraw/chart_layout.h"
#include "core/cycles.h"

namespace kv::test {

namespace {

constexpr uint32_t kZeroLine = 0xaaaaaa;

// A reading position over borrowed bytes, which must outlive the decoding. `at` grows just by
// lengths that were checked first, so it stays within bytes.size() and the subtraction in read_png
// cannot wrap.
struct PngSource {
  std::string_view bytes;
  std::size_t at = 0;
};

cairo_status_t read_png(void* closure, unsigned char* data, unsigned int length) {
  auto& source = *static_cast<PngSource*>(closure);
  // cairo expects the full length or an error. A PNG cut short therefore ends as a surface in an
  // error state, which png_pixels turns into an empty result.
  if (source.bytes.size() - source.at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, source.bytes.data() + source.at, length);
  source.at += length;
  return CAIRO_STATUS_SUCCESS;
}

int channel(uint32_t rgb, int shift) {
  return int((rgb >> shift) & 0xff);
}

bool near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance) return false;
  return true;
}

// Whether the pixel shows the colour over the black background: the colour
// itself, or at least half of it where a thin line or a dot covers the pixel
// only in part.
bool shows(uint32_t pixel, uint32_t rgb) {
  int brightest = 0, own = 0;
  for (int shift : {0, 8, 16}) {
    brightest = std::max(brightest, channel(rgb, shift));
    own = std::max(own, channel(pixel, shift));
  }
  // The pixel's brightest channel over the colour's gives the share of the pixel that is covered,
  // so rgb must not be black. Red 0xff0000 at 60 % over black is 0x990000: 153 / 255 = 0.6, and
  // each channel is then compared with 0.6 of the colour's. A white pixel has cover 1 against red
  // but fails on green, 255 against 0.
  const double cover = double(own) / brightest;
  if (cover < 0.45) return false;
  for (int shift : {0, 8, 16})
    if (std::abs(channel(pixel, shift) - cover * channel(rgb, shift)) > 40) return false;
  return true;
}

double cycle_of(const ChartFeed& feed, std::size_t c, int day) {
  return cycle_value(int32_t(feed.lived + day), feed.cycles[c].period);
}

// The x of every critical-day mark the picture draws over the zero line.
class ShownMarks {
 public:
  ShownMarks(const ChartFeed& feed, const ChartLayout& layout) {
    for (int day = 0; day < int(feed.days.size()); ++day) {
      const FeedDay& d = feed.days[std::size_t(day)];
      // The same choice of days as in expect_zero_line_and_critical_marks; the two must stay
      // alike. Asking for more than 0 as well keeps days without marks out even if least_marks is
      // 0.
      if (mark_count(d) > 0 && mark_count(d) >= layout.least_marks)
        xs_.push_back(layout.x_of_day(day));
    }
  }
  // Whether x keeps `gap` pixels from each.
  bool clear(double x, double gap) const {
    for (double at : xs_)
      if (std::fabs(at - x) < gap) return false;
    return true;
  }

 private:
  std::vector<double> xs_;
};

// The cycle well off the zero line, the plot's edges and the other curves,
// and its mirror image off every curve, so that its colour is alone around
// both points.
bool alone(const ChartFeed& feed, std::size_t c, int day) {
  const double v = cycle_of(feed, c, day);
  if (std::fabs(v) < 0.25 || std::fabs(v) > 0.93) return false;
  for (std::size_t d = 0; d < feed.cycles.size(); ++d) {
    const double other = cycle_of(feed, d, day);
    // For d == c just the mirror test runs, and it cannot fail: with v at least 0.25 from zero, v
    // and -v are at least 0.5 apart. With v = 0.5, another curve at 0.6 is too close to the point
    // itself, and one at -0.45 too close to its mirror image.
    if ((d != c && std::fabs(v - other) < 0.12) || std::fabs(-v - other) < 0.12) return false;
  }
  return true;
}

// About this many days of a long chart looked at, evenly spread.
int day_step(const ChartFeed& feed) {
  // 365 days give 365 / 400 = 0, raised to 1 because the loops add this step and would not advance
  // on 0; 4000 days give 10.
  return std::max(1, int(feed.days.size()) / 400);
}

}  // namespace

Pixels png_pixels(std::string_view png) {
  PngSource source{png};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(read_png, &source);
  Pixels p;
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(s);
    p.width = cairo_image_surface_get_width(s);
    p.height = cairo_image_surface_get_height(s);
    // Rows in cairo's buffer are stride bytes apart, which may be more than width * 4, while rgb
    // is packed without gaps.
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    p.rgb.resize(std::size_t(p.width) * std::size_t(p.height));
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        uint32_t word;
        std::memcpy(&word, data + std::size_t(y) * std::size_t(stride) + std::size_t(x) * 4, 4);
        // cairo keeps such a pixel as one 32-bit word in the machine's byte order, so masking the
        // word works on either order; it drops the top byte, which is alpha or unused.
        p.rgb[std::size_t(y) * std::size_t(p.width) + std::size_t(x)] = word & 0xffffff;
      }
  }
  cairo_surface_destroy(s);
  return p;
}

bool colour_near(const Pixels& p, double x, double y, uint32_t rgb, int radius) {
  // floor, not a plain cast, so that -0.3 falls in pixel -1, outside the picture, instead of pixel
  // 0.
  const int cx = int(std::floor(x)), cy = int(std::floor(y));
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const int px = cx + dx, py = cy + dy;
      // Pixels::at has no bounds check, so the range is tested first. A point well outside, or an
      // empty picture, gives false.
      if (px >= 0 && py >= 0 && px < p.width && py < p.height && shows(p.at(px, py), rgb))
        return true;
    }
  return false;
}

void expect_curves_where_the_cycles_are(const Pixels& p, const ChartFeed& feed) {
  const ChartLayout layout = chart_layout(feed);
  ASSERT_TRUE(layout.curves);
  // Wide enough to reach a dash or a dot of the curve's line.
  const int radius = int(std::ceil(2.5 * layout.unit));
  std::vector<int> checked(feed.cycles.size());
  for (int day = 0; day < int(feed.days.size()); day += day_step(feed)) {
    const double x = layout.x_of_day(day);
    for (std::size_t c = 0; c < feed.cycles.size(); ++c) {
      if (!alone(feed, c, day)) continue;
      ++checked[c];
      const double v = cycle_of(feed, c, day);
      EXPECT_TRUE(colour_near(p, x, layout.y_of(v), feed.cycles[c].rgb, radius))
          << feed.cycles[c].name << " on day " << day << " at " << v;
      // Catches a curve drawn upside down: for a value of 0.6 the colour must be at the height of
      // 0.6 and missing at that of -0.6.
      EXPECT_FALSE(colour_near(p, x, layout.y_of(-v), feed.cycles[c].rgb, radius))
          << feed.cycles[c].name << " on day " << day << " where its opposite value " << -v
          << " is";
    }
  }
  for (std::size_t c = 0; c < feed.cycles.size(); ++c)
    EXPECT_GE(checked[c], 2) << "too few days with the " << feed.cycles[c].name
                             << " curve apart from the others to check";
}

void expect_zero_line_and_critical_marks(const Pixels& p, const ChartFeed& feed) {
  const ChartLayout layout = chart_layout(feed);
  const ShownMarks shown(feed, layout);
  const double zero = layout.y_of(0);
  int lines = 0, marks = 0;
  for (int day = 0; day < int(feed.days.size()); day += day_step(feed)) {
    const double x = layout.x_of_day(day);
    if (shown.clear(x, 8 * layout.unit)) {
      ++lines;
      EXPECT_TRUE(colour_near(p, x, zero, kZeroLine, 1)) << "the zero line on day " << day;
    }
  }
  // Goes through every day, not by day_step, since a stepped loop could miss the few days that
  // carry marks.
  for (int day = 0; day < int(feed.days.size()); ++day) {
    const FeedDay& d = feed.days[std::size_t(day)];
    if (mark_count(d) == 0 || mark_count(d) < layout.least_marks) continue;
    // The mark nearest the zero line: a diamond first, a triangle otherwise.
    const std::size_t star = d.marks.find('*');
    // marks is read as pairs of a cycle letter and a kind. In "A+B*" the star is at 3, so m = 2
    // picks B, expected on the zero line itself; "A+" has no star, so m = 0 picks A, expected 3
    // pixels above.
    const std::size_t m = star == std::string::npos ? 0 : star - 1;
    const char kind = d.marks[m + 1];
    const double x = layout.x_of_day(day), y = kind == '+'   ? zero - 3
                                               : kind == '-' ? zero + 3
                                                             : zero;
    uint32_t rgb = 0;
    for (const FeedCycle& c : feed.cycles)
      if (c.letter == d.marks[m]) rgb = c.rgb;
    ++marks;
    EXPECT_TRUE(colour_near(p, x, y, rgb, 1)) << "the mark " << d.marks << " on day " << day;
  }
  EXPECT_GE(lines, 1) << "no day to see the zero line on";
  EXPECT_GE(marks, 1) << "no critical day marked";
}

double differing_share(const Pixels& a, const Pixels& b) {
  if (a.width != b.width || a.height != b.height || a.rgb.empty()) return 1;
  std::size_t differ = 0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i)
    if (!near(a.rgb[i], b.rgb[i], 48)) ++differ;
  return double(differ) / double(a.rgb.size());
}

double differing_blocks(const Pixels& a, const Pixels& b) {
  if (a.width != b.width || a.height != b.height || a.rgb.empty()) return 1;
  constexpr int kBlock = 8;
  std::size_t blocks = 0, differ = 0;
  for (int by = 0; by + kBlock <= a.height; by += kBlock)
    for (int bx = 0; bx + kBlock <= a.width; bx += kBlock) {
      ++blocks;
      for (int shift : {0, 8, 16}) {
        int sum_a = 0, sum_b = 0;
        for (int y = by; y < by + kBlock; ++y)
          for (int x = bx; x < bx + kBlock; ++x) {
            sum_a += channel(a.at(x, y), shift);
            sum_b += channel(b.at(x, y), shift);
          }
        // A sum over 64 pixels beyond 16 * 64 = 1024 means a mean more than 16 levels apart. One
        // pixel off by 255 stays below that, a full row of eight (2040) does not. The break counts
        // a block once, however many channels differ.
        if (std::abs(sum_a - sum_b) > 16 * kBlock * kBlock) {
          ++differ;
          break;
        }
      }
    }
  return double(differ) / double(blocks);
}

}  // namespace kv::test
