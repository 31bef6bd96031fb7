#pragma once
// A chart picture as the file its feed asks for: an SVG (self-contained: the
// text drawn as shapes, no script, no external file; a <title> and a <desc>
// for screen readers) or a PNG of the feed's size, from the one drawing.

#include <functional>
#include <string_view>

#include "chartdraw/chart_feed.h"

namespace kv {

// Hands the file's bytes to `write` (a false from it fails the picture).
// False when the picture could not be drawn or written.
bool write_picture(const ChartFeed& feed, const std::function<bool(std::string_view)>& write);

}  // namespace kv
