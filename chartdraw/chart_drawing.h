#pragma once
// Draws a chart picture with cairo, the same for every surface (the SVG and
// the PNG are one drawing): on the screen's black, the three curves in the
// colours of the screen chart's letters, each in a line style of its own
// (solid, dashed, dotted) and with its letter at its end; the zero line with
// the critical days on it (a triangle up for a + mark, down for a -, a
// diamond for a *, with the mark's text where there is room); the start day;
// the special days labelled; day, month and year labels; a title and a
// legend. The text is in the sans-serif family that fontconfig picks.

#include <cairo.h>

#include "chartdraw/chart_feed.h"

namespace kv {

void draw_chart(cairo_t* cr, const ChartFeed& feed);

}  // namespace kv
