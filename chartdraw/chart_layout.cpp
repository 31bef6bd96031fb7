/*
 * Works out from the picture's size and the feed where the plot lies, how wide a day is, and
 * whether curves and all marks would be readable; also computes the curves' values.
 */
#include "chartdraw/chart_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv {

namespace {

// The shortest cycle spans at least this many pixels (at scale 1) for its
// curve to be drawn.
constexpr double kLeastCyclePixels = 36;
// The marks shown leave this many pixels a mark on average.
constexpr double kPixelsPerMark = 5;
constexpr int kMostMarksADay = 3;

int shortest_period(const ChartFeed& feed) {
  int shortest = feed.cycles.front().period;
  for (const FeedCycle& c : feed.cycles) shortest = std::min(shortest, c.period);
  return shortest;
}

int least_marks_that_fit(const ChartFeed& feed, double plot_width, double unit) {
  // At unit 1, a plot of 864 has room for 172 marked days. The least count rises until the days
  // shown fit; at three it is accepted without a test.
  const double room = plot_width / (kPixelsPerMark * unit);
  for (int least = 1; least < kMostMarksADay; ++least) {
    const auto shown = std::count_if(feed.days.begin(), feed.days.end(),
                                     [least](const FeedDay& d) { return mark_count(d) >= least; });
    if (double(shown) <= room) return least;
  }
  return kMostMarksADay;
}

}  // namespace

ChartLayout chart_layout(const ChartFeed& feed) {
  ChartLayout l;
  const double w = feed.width, h = feed.height;
  // The tighter side sets the scale: 1920x540 still gives 1.
  l.unit = std::clamp(std::min(w / 960, h / 540), 0.6, 4.0);
  const double u = l.unit, margin = 12 * u;
  l.plot.left = margin + 44 * u;
  l.plot.right = w - margin - 28 * u;
  l.plot.top = margin + 70 * u;
  l.plot.bottom = h - margin - 34 * u;
  l.day_width = l.plot.width() / double(feed.days.size());
  // With a period of 23 days and a plot of 864, the curves go beyond about 552 days.
  l.curves = l.day_width * shortest_period(feed) >= kLeastCyclePixels * u;
  l.least_marks = least_marks_that_fit(feed, l.plot.width(), u);
  return l;
}

double cycle_value_at(const FeedCycle& cycle, long lived, double t) {
  const double days = double(lived) + t - 0.5;
  const double turns = days / cycle.period;
  // Keeping only the part of a turn gives 0 up to 1, also for negative days.
  return std::sin((turns - std::floor(turns)) * 2 * std::numbers::pi);
}

}  // namespace kv
