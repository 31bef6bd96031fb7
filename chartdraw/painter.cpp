/*
 * Sizes, line widths and dash lengths are multiplied by `u_` on their way to cairo, while
 * positions, `room` and box sizes pass through as pixels. Colour, font, dash and cap stay set on
 * the shared context, so a caller sets them before writing or stroking, and they hold until
 * changed. LabelRows draws nothing and only remembers where each row ends.
 */
#include "chartdraw/painter.h"

namespace kv {

Painter::Painter(cairo_t* cr, double unit) : cr_(cr), u_(unit) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr_, options);
  cairo_font_options_destroy(options);
}

void Painter::colour(uint32_t rgb, double alpha) const {
  cairo_set_source_rgba(cr_, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0,
                        (rgb & 0xff) / 255.0, alpha);
}

void Painter::font(double size, bool bold) const {
  cairo_select_font_face(cr_, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr_, size * u_);
}

void Painter::fit(const std::string& text, double size, double room, bool bold) const {
  font(size, bold);
  const double w = width_of(text);
  // With unhinted metrics the width follows the size, so one scaling is enough: 200 pixels of text
  // at size 10 in a room of 150 is set at 7.5 units. An empty text has no width to divide by.
  if (w > room && w > 0) cairo_set_font_size(cr_, size * u_ * room / w);
}

double Painter::width_of(const std::string& text) const {
  cairo_text_extents_t e;
  cairo_text_extents(cr_, text.c_str(), &e);
  return e.x_advance;
}

double Painter::text(double x, double y, const std::string& text, Align align) const {
  const double w = width_of(text);
  if (align == Align::centre) x -= w / 2;
  if (align == Align::right) x -= w;
  cairo_move_to(cr_, x, y);
  cairo_show_text(cr_, text.c_str());
  return w;
}

void Painter::line(double x0, double y0, double x1, double y1, double width) const {
  cairo_move_to(cr_, x0, y0);
  cairo_line_to(cr_, x1, y1);
  cairo_set_line_width(cr_, width * u_);
  cairo_stroke(cr_);
}

void Painter::stroke_style(Stroke s) const {
  // A dot is a round cap on a dash of almost no length.
  const double dashed[] = {7 * u_, 4 * u_}, dotted[] = {0.1 * u_, 3.2 * u_};
  cairo_set_line_cap(cr_, s == Stroke::dotted ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  // A count of 0 turns dashing off, so the pattern passed for a solid line goes unread.
  cairo_set_dash(cr_, s == Stroke::dashed ? dashed : dotted, s == Stroke::solid ? 0 : 2, 0);
}

void Painter::dashes(double on, double off) const {
  const double pattern[] = {on * u_, off * u_};
  cairo_set_dash(cr_, pattern, 2, 0);
}

void Painter::plain_stroke() const {
  cairo_set_dash(cr_, nullptr, 0, 0);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
}

void Painter::backing(double x, double y, double w, double h) const {
  // The source colour stays at the background's, so the label's own colour has to be set after
  // this call.
  colour(kPictureBackground, 0.7);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_fill(cr_);
}

int LabelRows::place(double left, double right) {
  // Only a row's last right edge is kept, so labels must come in order from the left. With a gap
  // of 5 and a row ending at 100, a label at 105 fits and one at 104 tries the next row. A label
  // that gets -1 leaves the rows unchanged.
  for (std::size_t r = 0; r < right_.size(); ++r)
    if (left >= right_[r] + gap_) {
      right_[r] = right;
      return int(r);
    }
  return -1;
}

}  // namespace kv
