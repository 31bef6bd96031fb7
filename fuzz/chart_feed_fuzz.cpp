// What kv45-chartdraw reads: any bytes as a chart's feed. Properties: a feed
// is read whole or refused with a FeedFault; one that is read has a size
// within the picture's limits, at most three cycles, at least one day, and
// marks only of its own cycles; its layout puts the plot inside the picture,
// and every cycle's value stays within -1 to 1.

#include <cmath>
#include <cstdint>
#include <string_view>

#include "chartdraw/chart_feed.h"
#include "chartdraw/chart_layout.h"
#include "fuzz_input.h"

namespace {

using namespace kv;

void check_feed(const ChartFeed& feed) {
  for (int side : {feed.width, feed.height})
    KV_FUZZ_CHECK(side >= kSmallestSide && side <= kLargestSide);
  KV_FUZZ_CHECK(!feed.cycles.empty() && feed.cycles.size() <= 3);
  KV_FUZZ_CHECK(!feed.days.empty());
  for (const FeedDay& day : feed.days) {
    KV_FUZZ_CHECK(day.marks.size() % 2 == 0);
    for (std::size_t at = 0; at < day.marks.size(); at += 2) {
      bool known = false;
      for (const FeedCycle& c : feed.cycles) known = known || c.letter == day.marks[at];
      KV_FUZZ_CHECK(known);
    }
  }
}

void check_layout(const ChartFeed& feed) {
  const ChartLayout layout = chart_layout(feed);
  KV_FUZZ_CHECK(layout.plot.left >= 0 && layout.plot.right <= feed.width);
  KV_FUZZ_CHECK(layout.plot.top >= 0 && layout.plot.bottom <= feed.height);
  KV_FUZZ_CHECK(layout.plot.width() > 0 && layout.plot.height() > 0);
  KV_FUZZ_CHECK(std::isfinite(layout.day_width) && layout.day_width > 0);
  const double last = double(feed.days.size());
  for (const FeedCycle& cycle : feed.cycles)
    for (double t : {0.0, 0.5, last / 2, last}) {
      const double v = cycle_value_at(cycle, feed.lived, t);
      KV_FUZZ_CHECK(v >= -1 - 1e-9 && v <= 1 + 1e-9);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const ChartFeed feed = read_chart_feed(text);
    check_feed(feed);
    check_layout(feed);
  } catch (const FeedFault&) {
  }
  return 0;
}
