#pragma once
// Where the parts of a chart picture go and what of the chart a picture of
// its size can show readably.
//
// The plot spans the days left to right, each day an equal slot with its
// value at the slot's middle, and the cycles from +100 % at the top to
// -100 % at the bottom. The curves are drawn while the shortest cycle spans
// enough pixels to be told from its neighbours; beyond that (about a year
// and a half at the default size) they would merge into a band, and the picture
// shows the critical days only. The critical days are all marked while
// their marks fit; otherwise only the days on which two or more cycles are
// critical at once, or, fewer still, all three.

#include "chartdraw/chart_feed.h"

namespace kv {

struct PlotArea {
  double left = 0, top = 0, right = 0, bottom = 0;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
};

struct ChartLayout {
  double unit = 1;  // the picture's scale: 1 at 960x540
  PlotArea plot;
  double day_width = 1;
  bool curves = true;
  int least_marks = 1;  // a critical day is marked when it has this many marks

  // The x of `t` days from the start of the first day (its middle at 0.5).
  double x_at(double t) const { return plot.left + t * day_width; }
  double x_of_day(int day) const { return x_at(day + 0.5); }
  // The y of a cycle value from -1 to 1.
  double y_of(double value) const { return plot.top + (1 - value) / 2 * plot.height(); }
};

ChartLayout chart_layout(const ChartFeed& feed);

// The cycle's value from -1 to 1 at `t` days from the start of the first day;
// at the middle of each day, the value of that day.
double cycle_value_at(const FeedCycle& cycle, long lived, double t);

// The number of marks on the day.
inline int mark_count(const FeedDay& day) {
  return int(day.marks.size() / 2);
}

}  // namespace kv
