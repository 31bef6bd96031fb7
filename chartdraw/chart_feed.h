#pragma once
// The chart drawing program's input: a chart's data as KV45 sends it, one
// item a line (the form is described in reports/chart_picture.h and in the
// manual page kv45-chartdraw(1)).

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

enum class PictureKind { svg, png };

struct FeedCycle {
  char letter = '?';
  int period = 1;
  uint32_t rgb = 0xffffff;
  std::string name;
};

struct FeedDay {
  int year = 0, month = 0, day = 0;
  std::string marks;  // two characters a mark: the cycle's letter and +, - or *
  std::vector<std::string> specials;
};

struct ChartFeed {
  PictureKind kind = PictureKind::svg;
  int width = 0, height = 0;
  std::string title, subtitle, description;
  std::vector<FeedCycle> cycles;
  long lived = 0;  // days lived on the first day
  std::vector<FeedDay> days;
};

// A feed that breaks the form: the line and what is wrong with it.
struct FeedFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Each side of a picture, in pixels.
inline constexpr int kSmallestSide = 200;
inline constexpr int kLargestSide = 4096;

// Throws FeedFault.
ChartFeed read_chart_feed(std::string_view text);

}  // namespace kv
