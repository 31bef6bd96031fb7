#pragma once
// A chart as a picture: the chart's data in the form the chart drawing
// program (kv45-chartdraw, beside the running program) reads on its standard
// input, which it draws as an SVG or a PNG.
//
// The form is UTF-8 text, one item a line, a keyword and its words:
//   kestravia-chart-picture 1        the form and its version, first
//   format svg|png
//   size WIDTHxHEIGHT                the PNG's pixels, the SVG's view
//   title TEXT                       the heading
//   subtitle TEXT                    the line under it
//   description TEXT                 what a screen reader says of the picture
//   cycle LETTER PERIOD RRGGBB NAME  a curve, in the order of the legend
//   lived N                          days lived on the first day
//   day YYYY-MM-DD [MARK...]         each day, first to last; a mark is a
//                                    cycle letter and +, - or *
//   special TEXT                     a labelled day: the day line before it
//   end                              last, so a cut-off feed is noticed

#include <string>
#include <string_view>

#include "core/chart_request.h"
#include "reports/report_output.h"

namespace kv {

inline constexpr const char* kChartDrawProgram = "kv45-chartdraw";

enum class PictureFormat { svg, png };

struct PictureSize {
  int width = 960;
  int height = 540;
};

// Each side of a picture, in pixels.
inline constexpr int kMinPictureSide = 200;
inline constexpr int kMaxPictureSide = 4096;

// The chart drawing program as the filter that makes the picture.
const ReportFilter& picture_filter(PictureFormat format);

// "WIDTHxHEIGHT" within the sides' limits; false otherwise.
bool read_picture_size(std::string_view text, PictureSize& size);

// The feed of the request's chart for the chart drawing program.
std::string chart_picture_feed(const ChartRequest& request, PictureFormat format, PictureSize size);

}  // namespace kv
