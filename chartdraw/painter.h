#pragma once
// What the chart picture is drawn with on a cairo context: colours, text in
// the sans-serif family fontconfig picks (unhinted, so that every surface
// lays it out alike), lines in three styles, and rows of labels that keep
// clear of each other. Sizes are in the picture's unit (1 at 960x540).

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

// The picture's background, the screen's black.
inline constexpr uint32_t kPictureBackground = 0x000000;

enum class Align { left, centre, right };

enum class Stroke { solid, dashed, dotted };

class Painter {
 public:
  Painter(cairo_t* cr, double unit);

  cairo_t* cr() const { return cr_; }

  void colour(uint32_t rgb, double alpha = 1) const;
  void font(double size, bool bold = false) const;
  // Sets the font at `size`, smaller where the text would be wider than
  // `room` (in pixels).
  void fit(const std::string& text, double size, double room, bool bold = false) const;
  double width_of(const std::string& text) const;
  // Writes the text with its baseline at y; the width it took.
  double text(double x, double y, const std::string& text, Align align = Align::left) const;

  void line(double x0, double y0, double x1, double y1, double width) const;
  void stroke_style(Stroke s) const;
  void dashes(double on, double off) const;
  void plain_stroke() const;

  // A dark box behind a label drawn over the plot.
  void backing(double x, double y, double w, double h) const;

 private:
  cairo_t* cr_;
  double u_;
};

// Labels laid left to right in rows: a label takes the first row in which
// it keeps `gap` from the one before it, or none.
class LabelRows {
 public:
  LabelRows(int rows, double gap) : right_(std::size_t(rows), -1e9), gap_(gap) {}
  // The row for a label from left to right, or -1.
  int place(double left, double right);

 private:
  std::vector<double> right_;
  double gap_;
};

}  // namespace kv
